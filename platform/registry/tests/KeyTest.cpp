// Keys: case rules, level-by-level opening, access rights, delete rules, deleted keys, the
// classes view.
#include "RegistryFixture.h"
#include "registry/RegFile.h"

#include <functional>

namespace {

using KeyTest = RegistryFixture;

TEST_F(KeyTest, NamesMatchWithoutCaseAndKeepTheirSpelling) {
    DWORD disposition = 0;
    RegKey created;
    ASSERT_EQ(RegCreateKeyEx(Base(), "MixedCase\\Inner", KEY_ALL_ACCESS, created.Out(), &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);

    RegKey again;
    ASSERT_EQ(RegCreateKeyEx(Base(), "MIXEDCASE\\inner", KEY_ALL_ACCESS, again.Out(), &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

    RegKey opened;
    EXPECT_EQ(RegOpenKeyEx(Base(), "mixedcase\\INNER", 0, KEY_READ, opened.Out()), ERROR_SUCCESS);
    EXPECT_EQ(Subkeys(Base()), std::vector<std::string>{"MixedCase"});

    // Values too: a second spelling overwrites the first and the first spelling stays.
    ASSERT_EQ(RegSetString(again.Get(), "Name", "x"), ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(created.Get(), "NAME", "y"), ERROR_SUCCESS);
    std::string value;
    EXPECT_EQ(RegQueryString(opened.Get(), "name", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, "y");
    std::string name;
    EXPECT_EQ(RegEnumValue(opened.Get(), 0, &name, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(name, "Name");
    EXPECT_EQ(RegEnumValue(opened.Get(), 1, &name, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(KeyTest, EnumerationSortsAsUpperCaseAndEndsWithNoMoreItems) {
    // Folding to upper case puts "_" after the letters, as on the platform.
    for (const char* name : {"b", "_c", "C", "A"}) {
        Create(Base(), name);
    }
    EXPECT_EQ(Subkeys(Base()), (std::vector<std::string>{"A", "b", "C", "_c"}));
    std::string name;
    EXPECT_EQ(RegEnumKeyEx(Base(), 4, &name), ERROR_NO_MORE_ITEMS);
}

TEST_F(KeyTest, OpensLevelByLevelOrSeveralAtOnce) {
    Create(Base(), "L1\\L2\\L3\\L4\\L5");
    RegKey chain[6];
    ASSERT_EQ(RegOpenKeyEx(Base(), "", 0, KEY_READ, chain[0].Out()), ERROR_SUCCESS);
    for (int level = 1; level <= 5; ++level) {
        ASSERT_EQ(RegOpenKeyEx(chain[level - 1].Get(), "L" + std::to_string(level), 0, KEY_READ,
                               chain[level].Out()),
                  ERROR_SUCCESS);
    }
    RegKey direct;
    ASSERT_EQ(RegOpenKeyEx(Base(), "L1\\L2\\L3\\L4\\L5\\", 0, KEY_READ, direct.Out()), ERROR_SUCCESS);

    RegKey missing;
    EXPECT_EQ(RegOpenKeyEx(Base(), "L1\\Nope\\L3", 0, KEY_READ, missing.Out()), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(missing);
    EXPECT_EQ(RegOpenKeyEx(chain[5].Get(), "Deeper", 0, KEY_READ, missing.Out()), ERROR_FILE_NOT_FOUND);
}

TEST_F(KeyTest, RejectsMalformedNames) {
    const std::string longest(REG_MAX_NAME, 'k');
    struct Case {
        std::string path;
        LONG result;
    } cases[] = {
        {longest, ERROR_SUCCESS},
        {longest + "k", ERROR_INVALID_PARAMETER},
        {"a\\\\b", ERROR_INVALID_PARAMETER},
        {"\\a", ERROR_INVALID_PARAMETER},
        {std::string("a\0b", 3), ERROR_INVALID_PARAMETER},
        {"bad\xFF", ERROR_INVALID_PARAMETER},  // not UTF-8: could not be exported unchanged
    };
    for (const Case& c : cases) {
        RegKey key;
        EXPECT_EQ(RegCreateKeyEx(Base(), c.path, KEY_ALL_ACCESS, key.Out()), c.result) << c.path.size();
    }
    EXPECT_EQ(RegSetString(Base(), std::string(REG_MAX_NAME + 1, 'v'), "x"), ERROR_INVALID_PARAMETER);
    // The limit counts characters, not bytes.
    std::string umlauts;
    for (std::size_t i = 0; i < REG_MAX_NAME; ++i) {
        umlauts += "\xC3\xBC";
    }
    EXPECT_EQ(RegSetString(Base(), umlauts, "x"), ERROR_SUCCESS);
}

TEST_F(KeyTest, EachHandleAllowsOnlyTheRightsItWasOpenedWith) {
    Create(Base(), "Rights");
    RegSetString(Base(), "Probe", "x");
    struct Case {
        REGSAM access;
        bool query, set, enumerate, createSub;
    } cases[] = {
        {KEY_QUERY_VALUE, true, false, false, false},
        {KEY_SET_VALUE, false, true, false, false},
        {KEY_ENUMERATE_SUB_KEYS, false, false, true, false},
        {KEY_CREATE_SUB_KEY, false, false, false, true},
        {KEY_READ, true, false, true, false},
        {KEY_WRITE, false, true, false, true},
        {KEY_ALL_ACCESS, true, true, true, true},
    };
    auto expected = [](bool allowed) { return allowed ? LONG{ERROR_SUCCESS} : LONG{ERROR_ACCESS_DENIED}; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.access);
        RegKey key;
        ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, std::string(kBase), 0, c.access, key.Out()),
                  ERROR_SUCCESS);
        std::string text;
        EXPECT_EQ(RegQueryString(key.Get(), "Probe", &text), expected(c.query));
        EXPECT_EQ(RegSetString(key.Get(), "Probe", "y"), expected(c.set));
        std::string name;
        EXPECT_EQ(RegEnumKeyEx(key.Get(), 0, &name), expected(c.enumerate));
        RegKey sub;
        EXPECT_EQ(RegCreateKeyEx(key.Get(), "New", KEY_READ, sub.Out()), expected(c.createSub));
        sub.Reset();
        RegDeleteKey(Base(), "New");
        // Opening an existing subkey needs no right on the parent handle.
        EXPECT_EQ(RegOpenKeyEx(key.Get(), "Rights", 0, KEY_READ, sub.Out()), ERROR_SUCCESS);
    }
}

TEST_F(KeyTest, DeleteKeyRemovesOnlyAKeyWithoutSubkeys) {
    Create(Base(), "Parent\\Child");
    EXPECT_EQ(RegDeleteKey(Base(), "Parent"), ERROR_ACCESS_DENIED);
    RegKey parent;
    EXPECT_EQ(RegOpenKeyEx(Base(), "Parent\\Child", 0, KEY_READ, parent.Out()), ERROR_SUCCESS);

    // A read-only handle is enough: deleting needs no write access on the parent.
    RegKey readOnly;
    ASSERT_EQ(RegOpenKeyEx(Base(), "Parent", 0, KEY_QUERY_VALUE, readOnly.Out()), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(readOnly.Get(), "CHILD"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(readOnly.Get(), "Child"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(Base(), "Parent"), ERROR_SUCCESS);
    EXPECT_TRUE(Subkeys(Base()).empty());
}

TEST_F(KeyTest, AnEmptySubkeyNameNeverDeletesTheKeyItself) {
    RegKey key = Create(Base(), "Keep");
    for (const char* subKey : {"", "\\"}) {
        EXPECT_EQ(RegDeleteKey(key.Get(), subKey), ERROR_INVALID_PARAMETER);
        EXPECT_EQ(RegDeleteTree(key.Get(), subKey), ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, ""), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Subkeys(Base()), std::vector<std::string>{"Keep"});
}

TEST_F(KeyTest, DeleteTreeRemovesEverythingBelow) {
    RegKey deep = Create(Base(), "Tree\\A\\B");
    RegSetDword(deep.Get(), "n", 1);
    Create(Base(), "Tree\\C");
    Create(Base(), "TreeSibling");
    EXPECT_EQ(RegDeleteTree(Base(), "tree"), ERROR_SUCCESS);
    EXPECT_EQ(Subkeys(Base()), std::vector<std::string>{"TreeSibling"});
    DWORD value = 0;
    EXPECT_EQ(RegQueryDword(deep.Get(), "n", &value), ERROR_KEY_DELETED);
}

TEST_F(KeyTest, AHandleToADeletedKeyReportsKeyDeleted) {
    RegKey doomed = Create(Base(), "Doomed");
    RegSetString(doomed.Get(), "v", "x");
    ASSERT_EQ(RegDeleteKey(Base(), "Doomed"), ERROR_SUCCESS);
    std::string text;
    std::string name;
    RegKey sub;
    EXPECT_EQ(RegQueryString(doomed.Get(), "v", &text), ERROR_KEY_DELETED);
    EXPECT_EQ(RegSetString(doomed.Get(), "v", "y"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegEnumKeyEx(doomed.Get(), 0, &name), ERROR_KEY_DELETED);
    EXPECT_EQ(RegOpenKeyEx(doomed.Get(), "", 0, KEY_READ, sub.Out()), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCreateKeyEx(doomed.Get(), "Sub", KEY_READ, sub.Out()), ERROR_KEY_DELETED);
    // A new key of the same name is another key: the old handle stays deleted.
    Create(Base(), "Doomed");
    EXPECT_EQ(RegQueryString(doomed.Get(), "v", &text), ERROR_KEY_DELETED);
}

// What callers are told when something is not there: the code and the whole sentence, with the
// key's path as stored and the missing level as asked for.
TEST_F(KeyTest, AnswersForWhatIsNotThereKeepTheirCodesAndTexts) {
    RegKey sub = Create(Base(), "Sub");
    RegKey doomed = Create(Base(), "Doomed");
    ASSERT_EQ(RegDeleteKey(Base(), "Doomed"), ERROR_SUCCESS);
    const std::string basePath = "HKEY_LOCAL_MACHINE\\Software\\RegistryTest";
    std::string name;
    std::vector<std::uint8_t> data;
    RegKey opened;
    DWORD size = 0;
    struct Case {
        const char* call;
        std::function<LONG()> run;
        LONG code;
        std::string text;
    } cases[] = {
        {"open, a missing level below an existing one",
         [&] { return RegOpenKeyEx(Base(), "SUB\\Nope\\Deeper", 0, KEY_READ, opened.Out()); },
         ERROR_FILE_NOT_FOUND, "The registry key " + basePath + "\\Sub\\Nope does not exist."},
        {"open below the classes view",
         [&] { return RegOpenKeyEx(HKEY_CLASSES_ROOT, "RegistryTestNone\\x", 0, KEY_READ, opened.Out()); },
         ERROR_FILE_NOT_FOUND, "The registry key HKEY_CLASSES_ROOT\\RegistryTestNone does not exist."},
        {"query, a missing value",
         [&] { return RegQueryValueEx(Base(), "Missing", nullptr, nullptr, &size); }, ERROR_FILE_NOT_FOUND,
         "The registry value \"Missing\" does not exist under " + basePath + "."},
        {"get, a missing key", [&] { return RegGetValue(Base(), "Nope", "v", nullptr, nullptr, &size); },
         ERROR_FILE_NOT_FOUND, "The registry key " + basePath + "\\Nope does not exist."},
        {"get, a missing value", [&] { return RegGetValue(Base(), "sub", "v", nullptr, nullptr, &size); },
         ERROR_FILE_NOT_FOUND, "The registry value \"v\" does not exist under " + basePath + "\\Sub."},
        {"delete a missing value", [&] { return RegDeleteValue(sub.Get(), "v"); }, ERROR_FILE_NOT_FOUND,
         "The registry value \"v\" does not exist under " + basePath + "\\Sub."},
        {"delete a missing key", [&] { return RegDeleteKey(Base(), "Nope"); }, ERROR_FILE_NOT_FOUND,
         "The registry key " + basePath + "\\Nope does not exist."},
        {"delete a missing tree", [&] { return RegDeleteTree(Base(), "Sub\\Nope"); }, ERROR_FILE_NOT_FOUND,
         "The registry key " + basePath + "\\Sub\\Nope does not exist."},
        {"enumerate subkeys past the end", [&] { return RegEnumKeyEx(sub.Get(), 0, &name); },
         ERROR_NO_MORE_ITEMS, "No more subkeys under " + basePath + "\\Sub."},
        {"enumerate values past the end", [&] { return RegEnumValue(sub.Get(), 0, &name, nullptr, &data); },
         ERROR_NO_MORE_ITEMS, "No more values under " + basePath + "\\Sub."},
        {"open below a deleted key",
         [&] { return RegOpenKeyEx(doomed.Get(), "Child", 0, KEY_READ, opened.Out()); }, ERROR_KEY_DELETED,
         "The registry key " + basePath + "\\Doomed has been deleted."},
        {"query a deleted key", [&] { return RegQueryValueEx(doomed.Get(), "v", nullptr, nullptr, &size); },
         ERROR_KEY_DELETED, "The registry key " + basePath + "\\Doomed has been deleted."},
        {"enumerate a deleted key", [&] { return RegEnumValue(doomed.Get(), 0, &name, nullptr, &data); },
         ERROR_KEY_DELETED, "The registry key " + basePath + "\\Doomed has been deleted."},
    };
    for (const Case& c : cases) {
        SetLastErrorText(ERROR_SUCCESS, "left over");
        EXPECT_EQ(c.run(), c.code) << c.call;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.code)) << c.call;
        EXPECT_EQ(GetLastErrorText(), c.text) << c.call;
    }
    EXPECT_FALSE(opened);
}

TEST_F(KeyTest, ClosedAndUnknownHandlesAreRefused) {
    RegKey key = Create(Base(), "Closed");
    HKEY raw = key.Release();
    EXPECT_EQ(RegCloseKey(raw), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(raw), ERROR_INVALID_HANDLE);
    std::string text;
    EXPECT_EQ(RegQueryString(raw, "v", &text), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryString(nullptr, "v", &text), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(KeyTest, ClassesRootIsTheViewOfMachineSoftwareClasses) {
    RegDeleteTree(HKEY_LOCAL_MACHINE, "Software\\Classes");
    // Made again on demand.
    RegKey viaView = Create(HKEY_CLASSES_ROOT, ".pvtest");
    ASSERT_EQ(RegSetString(viaView.Get(), "", "PavTest.File"), ERROR_SUCCESS);

    RegKey viaMachine;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\classes\\.PVTEST", 0, KEY_READ, viaMachine.Out()),
              ERROR_SUCCESS);
    std::string text;
    EXPECT_EQ(RegQueryString(viaMachine.Get(), "", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "PavTest.File");

    RegKey clsid = Create(HKEY_LOCAL_MACHINE, "Software\\Classes\\CLSID\\{1}\\InprocServer32");
    RegSetString(clsid.Get(), "", "/lib/x.so");
    RegKey found;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID\\{1}\\InprocServer32", 0, KEY_QUERY_VALUE, found.Out()),
              ERROR_SUCCESS);
    EXPECT_EQ(RegQueryString(found.Get(), "", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "/lib/x.so");
    EXPECT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "CLSID"), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Classes\\CLSID", 0, KEY_READ, found.Out()),
              ERROR_FILE_NOT_FOUND);
    RegDeleteTree(HKEY_CLASSES_ROOT, ".pvtest");
}

TEST_F(KeyTest, TheTwoHivesAreSeparate) {
    RegKey user = Create(HKEY_CURRENT_USER, "Software\\RegistryTest\\UserOnly");
    RegKey missing;
    EXPECT_EQ(RegOpenKeyEx(Base(), "UserOnly", 0, KEY_READ, missing.Out()), ERROR_FILE_NOT_FOUND);
    user.Reset();
    EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Software\\RegistryTest"), ERROR_SUCCESS);
}

}  // namespace

namespace {

// "k\k..." with `levels` levels.
std::string Chain(std::size_t levels) {
    std::string path = "k";
    for (std::size_t i = 1; i < levels; ++i) {
        path += "\\k";
    }
    return path;
}

}  // namespace

// The base key lies two levels down (Software\RegistryTest), HKEY_CLASSES_ROOT two more.
TEST_F(KeyTest, KeysLieAtMost512LevelsBelowTheirHivesRoot) {
    RegKey deepest;
    ASSERT_EQ(RegCreateKeyEx(Base(), Chain(510), KEY_ALL_ACCESS, deepest.Out()), ERROR_SUCCESS)
        << GetLastErrorText();
    RegKey tooDeep;
    EXPECT_EQ(RegCreateKeyEx(deepest.Get(), "one", KEY_ALL_ACCESS, tooDeep.Out()), ERROR_INVALID_PARAMETER);
    EXPECT_NE(GetLastErrorText().find("513 levels deep"), std::string::npos) << GetLastErrorText();
    EXPECT_NE(GetLastErrorText().find("at most 512"), std::string::npos) << GetLastErrorText();
    // Refused whole: none of the levels of a path that would go too deep is made.
    EXPECT_EQ(RegCreateKeyEx(Base(), "fresh\\" + Chain(510), KEY_ALL_ACCESS, tooDeep.Out()),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Subkeys(Base()), std::vector<std::string>{"k"});
    // A tree down to the limit is walked whole.
    RegFileContent tree;
    ASSERT_EQ(ExportRegKey("HKLM\\Software\\RegistryTest", &tree), ERROR_SUCCESS) << GetLastErrorText();
    EXPECT_EQ(tree.keys.size(), 511u);

    EXPECT_EQ(
        RegCreateKeyEx(HKEY_CLASSES_ROOT, "RegistryTestDeep\\" + Chain(510), KEY_ALL_ACCESS, tooDeep.Out()),
        ERROR_INVALID_PARAMETER);
    EXPECT_EQ(
        RegCreateKeyEx(HKEY_CLASSES_ROOT, "RegistryTestDeep\\" + Chain(509), KEY_ALL_ACCESS, tooDeep.Out()),
        ERROR_SUCCESS);
    tooDeep.Reset();
    EXPECT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "RegistryTestDeep"), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyEx(Base(), Chain(510), 0, KEY_READ, tooDeep.Out()), ERROR_SUCCESS);
}
