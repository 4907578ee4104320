// The export format: parsing (with the line of the first fault), formatting, and export and
// import against the registry.
#include "RegistryFixture.h"
#include "registry/RegFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

const std::string kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";

std::string Utf16(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

RegFileContent Parsed(const std::string& text) {
    RegFileContent content;
    RegFileError error;
    EXPECT_TRUE(ParseRegFile(text, &content, &error)) << "line " << error.line << ": " << error.message;
    return content;
}

TEST(RegFileParse, ReadsEveryDataFormAndBothEncodings) {
    const std::string text = kHeader +
                             "; comment\r\n"
                             "[HKEY_LOCAL_MACHINE\\Software\\X]\r\n"
                             "@=\"def\"\r\n"
                             "\"Quote\"=\"a\\\"b\\\\c\"\r\n"
                             "\"Num\"=dword:0000000a\r\n"
                             "\"Bin\"=hex:00,ff,\\\r\n"
                             "  10\r\n"
                             "\"Exp\"=hex(2):25,00,41,00,00,00\r\n"
                             "\"List\"=hex(7):61,00,00,00,00,00\r\n"
                             "\"Gone\"=-\r\n"
                             "[-HKCU\\Software\\Old]\r\n";
    RegFileContent expected;
    expected.keys = {
        {"HKEY_LOCAL_MACHINE\\Software\\X",
         false,
         {{"", false, REG_SZ, BytesOf(std::string("def\0", 4))},
          {"Quote", false, REG_SZ, BytesOf(std::string("a\"b\\c\0", 6))},
          {"Num", false, REG_DWORD, Bytes{10, 0, 0, 0}},
          {"Bin", false, REG_BINARY, Bytes{0, 0xFF, 0x10}},
          {"Exp", false, REG_EXPAND_SZ, BytesOf(std::string("%A\0", 3))},
          {"List", false, REG_MULTI_SZ, BytesOf(std::string("a\0\0", 3))},
          {"Gone", true, REG_NONE, {}}}},
        {"HKEY_CURRENT_USER\\Software\\Old", true, {}},
    };
    EXPECT_EQ(Parsed(text), expected);
    EXPECT_EQ(Parsed("\xEF\xBB\xBF" + text), expected);
    EXPECT_EQ(Parsed(Utf16(text)), expected);
}

// "\\k\\k..." with `levels` levels.
std::string DeepPath(std::size_t levels) {
    std::string path;
    for (std::size_t i = 0; i < levels; ++i) {
        path += "\\k";
    }
    return path;
}

TEST(RegFileParse, KeysDownToTheDepthLimitAreRead) {
    RegFileContent content = Parsed(kHeader + "[HKLM" + DeepPath(REG_MAX_DEPTH) + "]\r\n[HKCR" +
                                    DeepPath(REG_MAX_DEPTH - 2) + "]\r\n");
    EXPECT_EQ(content.keys.size(), 2u);
}

TEST(RegFileParse, NamesTheLineOfTheFirstFault) {
    struct Case {
        std::string body;  // after the header, which takes lines 1 and 2
        std::size_t line;
    } cases[] = {
        {"\"v\"=\"x\"\r\n", 3},                         // value before any section
        {"[HKLM\\A]\r\n\"v\"=\"a\\n\"\r\n", 4},         // unknown escape
        {"[HKLM\\A]\r\n\"v\"=\"open\r\n", 4},           // no closing quote
        {"[HKLM\\A]\r\n\"v\"=dword:123456789\r\n", 4},  // nine digits
        {"[HKLM\\A]\r\n\"v\"=dword:xyz\r\n", 4},
        {"[HKLM\\A]\r\n\"v\"=hex:0g\r\n", 4},
        {"[HKLM\\A]\r\n\"v\"=hex:01,\r\n", 4},
        {"[HKLM\\A]\r\n\"v\"=hex(2):41\r\n", 4},  // odd UTF-16 bytes
        {"[HKLM\\A]\r\n\"v\"=hex:01,\\\r\n", 4},  // continues past the end
        {"[HKLM\\A]\r\n\"v\"=text\r\n", 4},
        {"[HKLM\\A]\r\nv=\"x\"\r\n", 4},
        {"[HKLM\\A\r\n", 3},
        {"[HKEY_NOWHERE\\A]\r\n", 3},
        {"[HKLM\\A\\\\B]\r\n", 3},
        {"[-HKEY_LOCAL_MACHINE]\r\n", 3},
        {"[-HKLM\\A]\r\n\"v\"=\"x\"\r\n", 4},  // value of a deleted key
        {"[HKLM\\" + std::string(REG_MAX_NAME + 1, 'k') + "]\r\n", 3},
        {"[HKLM\\A]\r\n\"\xC3\"=\"x\"\r\n", 4},      // name not UTF-8
        {"[HKLM\\A]\r\n\"v\"=\"\xC3(\"\r\n", 4},     // data: a broken sequence
        {"[HKLM\\A]\r\n\"v\"=\"ok\xFF\"\r\n", 4},    // data: a byte never in UTF-8
        {"[HKLM\\A]\r\n\"v\"=\"\xC0\xAF\"\r\n", 4},  // data: an overlong "/"
        {"[HKLM" + DeepPath(REG_MAX_DEPTH + 1) + "]\r\n", 3},
        {"[HKCR" + DeepPath(REG_MAX_DEPTH - 1) + "]\r\n", 3},  // HKCR lies two levels down
    };
    for (const Case& c : cases) {
        RegFileContent content;
        RegFileError error;
        EXPECT_FALSE(ParseRegFile(kHeader + c.body, &content, &error)) << c.body;
        EXPECT_EQ(error.line, c.line) << c.body;
        EXPECT_FALSE(error.message.empty());
        EXPECT_TRUE(content.keys.empty());
    }
    RegFileError error;
    RegFileContent content;
    EXPECT_FALSE(ParseRegFile("REGEDIT4\r\n[HKLM\\A]\r\n", &content, &error));
    EXPECT_EQ(error.line, 1u);
    EXPECT_FALSE(ParseRegFile("", &content, &error));
    EXPECT_FALSE(ParseRegFile("\xFF\xFE\x00\xD8", &content, &error));  // unpaired surrogate
}

TEST(RegFileFormat, WritesThePlatformsFormAndReadsItBack) {
    RegFileContent content;
    content.keys = {
        {"HKEY_LOCAL_MACHINE\\Software\\X",
         false,
         {{"", false, REG_SZ, BytesOf(std::string("C:\\\"q\"\0", 7))},
          {"Num", false, REG_DWORD, Bytes{10, 0, 0, 0}},
          {"Long", false, REG_BINARY, Bytes(40, 0xAB)},
          {"Exp", false, REG_EXPAND_SZ, BytesOf(std::string("\xC3\xA9\0", 3))},
          {"Lines", false, REG_SZ, BytesOf(std::string("a\nb\0", 4))},
          {"Odd", false, 0x20, Bytes{1}}}},
        {"HKEY_CLASSES_ROOT\\.x", false, {}},
    };
    std::string bytes = FormatRegFile(content);
    ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::string ascii;
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
        ascii += bytes[i];
    }
    EXPECT_EQ(ascii.substr(0, kHeader.size()), kHeader);
    EXPECT_NE(ascii.find("@=\"C:\\\\\\\"q\\\"\"\r\n"), std::string::npos) << ascii;
    EXPECT_NE(ascii.find("\"Num\"=dword:0000000a\r\n"), std::string::npos);
    EXPECT_NE(ascii.find("\"Exp\"=hex(2):e9,00,00,00\r\n"), std::string::npos);
    EXPECT_NE(ascii.find("\"Odd\"=hex(20):01\r\n"), std::string::npos);
    // A line break cannot stand in a quoted string: such a text is written in hex form.
    EXPECT_NE(ascii.find("\"Lines\"=hex(1):61,00,0a,00,62,00,00,00\r\n"), std::string::npos);
    for (std::size_t start = 0, end; (end = ascii.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        EXPECT_LE(end - start, 80u) << ascii.substr(start, end - start);
    }
    EXPECT_EQ(Parsed(bytes), content);
}

using RegFileTransfer = RegistryFixture;

TEST_F(RegFileTransfer, ExportThenImportRestoresTheTree) {
    RegKey sub = Create(Base(), "Sub\\Deeper");
    RegSetString(Base(), "Name", "value");
    RegSetDword(sub.Get(), "n", 7);
    RegSetMultiString(sub.Get(), "m", {"a", "b"});
    RegFileContent exported;
    ASSERT_EQ(ExportRegKey("HKLM\\Software\\RegistryTest", &exported), ERROR_SUCCESS);
    ASSERT_EQ(exported.keys.size(), 3u);
    EXPECT_EQ(exported.keys[0].path, "HKEY_LOCAL_MACHINE\\Software\\RegistryTest");
    EXPECT_EQ(exported.keys[2].path, "HKEY_LOCAL_MACHINE\\Software\\RegistryTest\\Sub\\Deeper");

    sub.Reset();
    ASSERT_EQ(RegDeleteTree(Base(), "Sub"), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValue(Base(), "Name"), ERROR_SUCCESS);
    ASSERT_EQ(ImportRegFile(Parsed(FormatRegFile(exported))), ERROR_SUCCESS) << GetLastErrorText();
    RegFileContent again;
    ASSERT_EQ(ExportRegKey("HKLM\\Software\\RegistryTest", &again), ERROR_SUCCESS);
    EXPECT_EQ(again, exported);

    EXPECT_EQ(ExportRegKey("HKLM\\Software\\RegistryTest\\Missing", &again), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(again.keys.empty());
}

TEST_F(RegFileTransfer, ImportAppliesDeletionsAndFailsWhole) {
    RegKey old = Create(Base(), "Old\\Child");
    RegSetString(Base(), "Stale", "x");
    RegFileContent content = Parsed(kHeader +
                                    "[-HKEY_LOCAL_MACHINE\\Software\\RegistryTest\\Old]\r\n"
                                    "[-HKEY_LOCAL_MACHINE\\Software\\RegistryTest\\NeverWas]\r\n"
                                    "[HKEY_LOCAL_MACHINE\\Software\\RegistryTest]\r\n"
                                    "\"Stale\"=-\r\n\"Missing\"=-\r\n\"New\"=\"n\"\r\n"
                                    "[HKEY_CURRENT_USER\\Software\\RegistryTest]\r\n\"U\"=dword:1\r\n");
    // A key that fails late must undo the changes before it, in both hives.
    RegFileContent failing = content;
    failing.keys.push_back({"HKEY_LOCAL_MACHINE\\Software\\RegistryTest\\Bad\\\\Name", false, {}});
    EXPECT_EQ(ImportRegFile(failing), ERROR_INVALID_PARAMETER);
    std::string text;
    EXPECT_EQ(RegQueryString(Base(), "Stale", &text), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryString(Base(), "New", &text), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Subkeys(Base()), std::vector<std::string>{"Old"});
    RegKey user;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\RegistryTest", 0, KEY_READ, user.Out()),
              ERROR_FILE_NOT_FOUND);

    ASSERT_EQ(ImportRegFile(content), ERROR_SUCCESS) << GetLastErrorText();
    EXPECT_TRUE(Subkeys(Base()).empty());
    EXPECT_EQ(RegQueryString(Base(), "Stale", &text), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryString(Base(), "New", &text), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Software\\RegistryTest"), ERROR_SUCCESS);
}

}  // namespace
