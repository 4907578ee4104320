// The reg program end to end: its output, exit codes, questions, and export/import.
#include "ChildProcess.h"
#include "RegistryFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

struct RunResult {
    int code;
    std::string out;
    std::string err;
};

RunResult reg(const std::vector<std::string>& args, const std::string& input = "") {
    ChildProcess child("reg", args, input);
    RunResult run;
    run.code = child.finish(&run.out, &run.err);
    return run;
}

const std::string kKey = "HKLM\\Software\\RegistryTest";
const std::string kLongKey = "HKEY_LOCAL_MACHINE\\Software\\RegistryTest";
const std::string kDone = "The operation completed successfully.\n";
const std::string kNotFound = "ERROR: The system was unable to find the specified registry key or value.\n";

std::string sandboxFile(const std::string& name) {
    const char* sandbox = std::getenv("PAV_TEST_SANDBOX");
    std::filesystem::create_directories(sandbox ? sandbox : "/tmp");
    return std::string(sandbox ? sandbox : "/tmp") + "/" + name;
}

using RegTool = RegistryFixture;

TEST_F(RegTool, AddThenQueryShowsEachTypeAsThePlatformDoes) {
    struct Case {
        std::vector<std::string> add;
        std::string line;
    } cases[] = {
        {{"/v", "Text", "/d", "a b"}, "    Text    REG_SZ    a b\n"},
        {{"/v", "Num", "/t", "REG_DWORD", "/d", "10"}, "    Num    REG_DWORD    0xa\n"},
        {{"/v", "Hex", "/t", "reg_dword", "/d", "0xFFFFFFFF"}, "    Hex    REG_DWORD    0xffffffff\n"},
        {{"/v", "Bin", "/t", "REG_BINARY", "/d", "0aff"}, "    Bin    REG_BINARY    0AFF\n"},
        {{"/v", "List", "/t", "REG_MULTI_SZ", "/d", "a\\0b"}, "    List    REG_MULTI_SZ    a\\0b\n"},
        {{"/v", "Exp", "/t", "REG_EXPAND_SZ", "/d", "%HOME%"}, "    Exp    REG_EXPAND_SZ    %HOME%\n"},
        {{"/ve", "/d", "def"}, "    (Default)    REG_SZ    def\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"add", kKey};
        args.insert(args.end(), c.add.begin(), c.add.end());
        RunResult added = reg(args);
        EXPECT_EQ(added.code, 0) << added.err;
        EXPECT_EQ(added.out, kDone);
        std::vector<std::string> query{"query", kKey};
        query.insert(query.end(), c.add.begin(), c.add.begin() + (c.add[0] == "/ve" ? 1 : 2));
        RunResult shown = reg(query);
        EXPECT_EQ(shown.code, 0) << shown.err;
        EXPECT_EQ(shown.out, "\n" + kLongKey + "\n" + c.line + "\n");
    }
    // Asked in another letter case, shown as stored.
    EXPECT_EQ(reg({"query", kKey, "/v", "TEXT"}).out, "\n" + kLongKey + "\n" + cases[0].line + "\n");
    create(base(), "Sub");
    RunResult all = reg({"query", kKey});
    EXPECT_EQ(all.code, 0);
    EXPECT_NE(all.out.find("    Bin    REG_BINARY    0AFF\n"), std::string::npos);
    EXPECT_NE(all.out.find("\n" + kLongKey + "\\Sub\n"), std::string::npos) << all.out;
}

TEST_F(RegTool, FailuresPrintTheMessageAndExitWithOne) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"query", kKey + "\\Missing"}, kNotFound},
        {{"query", kKey, "/v", "Missing"}, kNotFound},
        {{"delete", kKey, "/v", "Missing", "/f"}, kNotFound},
        {{"delete", kKey + "\\Missing", "/f"}, kNotFound},
        {{"query"}, "ERROR: Invalid syntax.\nType \"REG QUERY /?\" for usage.\n"},
        {{"frobnicate", kKey}, "ERROR: Invalid syntax.\nType \"REG /?\" for usage.\n"},
        {{"add", kKey, "/v", "N", "/t", "REG_DWORD", "/d", "ten"}, ""},
        {{"add", kKey, "/v", "N", "/t", "REG_BOGUS"}, ""},
        {{"query", "HKXX\\Software"}, "ERROR: Invalid key name.\n"},
        {{"delete", "HKLM", "/f"}, "ERROR: Invalid key name.\n"},
    };
    for (const Case& c : cases) {
        RunResult run = reg(c.args);
        EXPECT_EQ(run.code, 1) << c.args[0];
        if (c.err.empty()) {
            EXPECT_EQ(run.err.rfind("ERROR: ", 0), 0u) << run.err;
        } else {
            EXPECT_EQ(run.err, c.err);
        }
    }
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(base(), "N", nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegTool, ChangesAskUnlessForcedAndNoAnswerMeansNo) {
    create(base(), "Doomed\\Child");
    RegSetString(base(), "V", "x");
    RunResult unanswered = reg({"delete", kKey + "\\Doomed"});
    EXPECT_EQ(unanswered.code, 1);
    EXPECT_EQ(unanswered.out.rfind("Permanently delete the registry key " + kLongKey + "\\Doomed (Yes/No)?", 0), 0u)
        << unanswered.out;
    RunResult refused = reg({"delete", kKey, "/v", "V"}, "no\n");
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(subkeys(base()), std::vector<std::string>{"Doomed"});
    RunResult kept = reg({"add", kKey, "/v", "V", "/d", "new"});
    EXPECT_EQ(kept.code, 1);
    EXPECT_EQ(kept.out.rfind("Value V exists, overwrite(Yes/No)?", 0), 0u) << kept.out;
    std::string text;
    EXPECT_EQ(RegQueryString(base(), "V", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "x");
    EXPECT_EQ(reg({"add", kKey, "/v", "V", "/d", "new", "/f"}).code, 0);
    EXPECT_EQ(RegQueryString(base(), "V", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "new");

    EXPECT_EQ(reg({"delete", kKey + "\\Doomed"}, "yes\n").code, 0);
    EXPECT_TRUE(subkeys(base()).empty());
    EXPECT_EQ(reg({"delete", kKey, "/va", "/f"}).code, 0);
    EXPECT_EQ(RegQueryString(base(), "V", &text), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegTool, ExportAndImportRoundTripThroughTheProgram) {
    RegKey sub = create(base(), "Sub");
    RegSetString(base(), "Quote", "say \"hi\" \\ bye");
    RegSetDword(sub.get(), "Num", 42);
    const std::uint8_t blob[] = {0, 1, 2, 0xFE};
    RegSetValueEx(sub.get(), "Blob", REG_BINARY, blob, sizeof blob);
    RegSetMultiString(sub.get(), "List", {"x", "y"});
    RunResult before = reg({"query", kKey, "/s"});
    ASSERT_EQ(before.code, 0);

    std::string file = sandboxFile("export.reg");
    std::filesystem::remove(file);
    RunResult exported = reg({"export", kKey, file});
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(reg({"export", kKey, file}).code, 1); // exists, and no answer to the question
    EXPECT_EQ(reg({"export", kKey, file, "/y"}).code, 0);

    sub.reset();
    ASSERT_EQ(reg({"delete", kKey, "/f"}).code, 0);
    ASSERT_EQ(reg({"query", kKey}).code, 1);
    RunResult imported = reg({"import", file});
    EXPECT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(imported.out, kDone);
    EXPECT_EQ(reg({"query", kKey, "/s"}).out, before.out);
}

TEST_F(RegTool, AMalformedImportChangesNothingAndNamesTheLine) {
    std::string file = sandboxFile("bad.reg");
    std::ofstream(file, std::ios::binary) << "Windows Registry Editor Version 5.00\n\n"
                                          << "[" << kLongKey << "\\New]\n"
                                          << "\"Good\"=\"x\"\n"
                                          << "\"Bad\"=dword:nothex\n";
    RunResult run = reg({"import", file});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find(file + ", line 5"), std::string::npos) << run.err;
    EXPECT_TRUE(subkeys(base()).empty());
    EXPECT_EQ(reg({"import", sandboxFile("missing.reg")}).code, 1);
}

} // namespace
