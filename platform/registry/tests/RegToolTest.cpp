// The reg program end to end: its output, exit codes, questions, and export/import.
#include "RegistryFixture.h"
#include "registry/RegFile.h"
#include "testsupport/MountedFolders.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/Sandbox.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

ProgramOutputs Reg(const std::vector<std::string>& args, const std::string& input = "",
                   std::optional<std::size_t> fileSizeLimit = std::nullopt) {
    return RunToEnd(BinPath("reg"), args, input, fileSizeLimit);
}

const std::string kKey = "HKLM\\Software\\RegistryTest";
const std::string kLongKey = "HKEY_LOCAL_MACHINE\\Software\\RegistryTest";
const std::string kDone = "The operation completed successfully.\n";
const std::string kNotFound = "ERROR: The system was unable to find the specified registry key or value.\n";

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
        ProgramOutputs added = Reg(args);
        EXPECT_EQ(added.code, 0) << added.err;
        EXPECT_EQ(added.out, kDone);
        std::vector<std::string> query{"query", kKey};
        query.insert(query.end(), c.add.begin(), c.add.begin() + (c.add[0] == "/ve" ? 1 : 2));
        ProgramOutputs shown = Reg(query);
        EXPECT_EQ(shown.code, 0) << shown.err;
        EXPECT_EQ(shown.out, "\n" + kLongKey + "\n" + c.line + "\n");
    }
    // Asked in another letter case, shown as stored.
    EXPECT_EQ(Reg({"query", kKey, "/v", "TEXT"}).out, "\n" + kLongKey + "\n" + cases[0].line + "\n");
    Create(Base(), "Sub");
    ProgramOutputs all = Reg({"query", kKey});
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
        ProgramOutputs run = Reg(c.args);
        EXPECT_EQ(run.code, 1) << c.args[0];
        if (c.err.empty()) {
            EXPECT_EQ(run.err.rfind("ERROR: ", 0), 0u) << run.err;
        } else {
            EXPECT_EQ(run.err, c.err);
        }
    }
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(Base(), "N", nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegTool, ChangesAskUnlessForcedAndNoAnswerMeansNo) {
    Create(Base(), "Doomed\\Child");
    RegSetString(Base(), "V", "x");
    ProgramOutputs unanswered = Reg({"delete", kKey + "\\Doomed"});
    EXPECT_EQ(unanswered.code, 1);
    EXPECT_EQ(
        unanswered.out.rfind("Permanently delete the registry key " + kLongKey + "\\Doomed (Yes/No)?", 0), 0u)
        << unanswered.out;
    ProgramOutputs refused = Reg({"delete", kKey, "/v", "V"}, "no\n");
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(Subkeys(Base()), std::vector<std::string>{"Doomed"});
    ProgramOutputs kept = Reg({"add", kKey, "/v", "V", "/d", "new"});
    EXPECT_EQ(kept.code, 1);
    EXPECT_EQ(kept.out.rfind("Value V exists, overwrite(Yes/No)?", 0), 0u) << kept.out;
    std::string text;
    EXPECT_EQ(RegQueryString(Base(), "V", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "x");
    EXPECT_EQ(Reg({"add", kKey, "/v", "V", "/d", "new", "/f"}).code, 0);
    EXPECT_EQ(RegQueryString(Base(), "V", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "new");

    EXPECT_EQ(Reg({"delete", kKey + "\\Doomed"}, "yes\n").code, 0);
    EXPECT_TRUE(Subkeys(Base()).empty());
    EXPECT_EQ(Reg({"delete", kKey, "/va", "/f"}).code, 0);
    EXPECT_EQ(RegQueryString(Base(), "V", &text), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegTool, ExportAndImportRoundTripThroughTheProgram) {
    RegKey sub = Create(Base(), "Sub");
    RegSetString(Base(), "Quote", "say \"hi\" \\ bye");
    RegSetDword(sub.Get(), "Num", 42);
    const std::uint8_t blob[] = {0, 1, 2, 0xFE};
    RegSetValueEx(sub.Get(), "Blob", REG_BINARY, blob, sizeof blob);
    RegSetMultiString(sub.Get(), "List", {"x", "y"});
    ProgramOutputs before = Reg({"query", kKey, "/s"});
    ASSERT_EQ(before.code, 0);

    std::string file = SandboxPath("export.reg");
    std::filesystem::remove(file);
    ProgramOutputs exported = Reg({"export", kKey, file});
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(Reg({"export", kKey, file}).code, 1);  // exists, and no answer to the question
    EXPECT_EQ(Reg({"export", kKey, file, "/y"}).code, 0);

    sub.Reset();
    ASSERT_EQ(Reg({"delete", kKey, "/f"}).code, 0);
    ASSERT_EQ(Reg({"query", kKey}).code, 1);
    ProgramOutputs imported = Reg({"import", file});
    EXPECT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(imported.out, kDone);
    EXPECT_EQ(Reg({"query", kKey, "/s"}).out, before.out);
}

TEST_F(RegTool, AMalformedImportChangesNothingAndNamesTheLine) {
    std::string file = SandboxPath("bad.reg");
    std::ofstream(file, std::ios::binary) << "Windows Registry Editor Version 5.00\n\n"
                                          << "[" << kLongKey << "\\New]\n"
                                          << "\"Good\"=\"x\"\n"
                                          << "\"Bad\"=dword:nothex\n";
    ProgramOutputs run = Reg({"import", file});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find(file + ", line 5"), std::string::npos) << run.err;
    EXPECT_TRUE(Subkeys(Base()).empty());
    EXPECT_EQ(Reg({"import", SandboxPath("missing.reg")}).code, 1);
}

// The programs started here use a registry of their own in `folder`, with both hives made.
class OtherRegistry {
public:
    explicit OtherRegistry(const std::string& folder) : m_own(RegistryFolder()) {
        ::setenv("PAV_REGISTRY", folder.c_str(), 1);
        EXPECT_EQ(Reg({"add", "HKCU\\Software\\T", "/v", "Before", "/d", "1", "/f"}).code, 0);
        EXPECT_EQ(Reg({"add", "HKLM\\Software\\T", "/v", "Before", "/d", "1", "/f"}).code, 0);
    }
    ~OtherRegistry() { ::setenv("PAV_REGISTRY", m_own.c_str(), 1); }

private:
    std::string m_own;
};

// A file whose user-hive change is small and whose machine-hive change is a 400 KB value.
std::string BothHivesFile() {
    std::string file = SandboxPath("both-hives.reg");
    std::string blob;
    for (int i = 0; i < 400 * 1024; ++i) {
        blob += i ? ",ab" : "ab";
    }
    std::ofstream(file, std::ios::binary)
        << "Windows Registry Editor Version 5.00\n\n"
        << "[HKEY_CURRENT_USER\\Software\\T\\Half]\n\"v\"=\"user\"\n\n"
        << "[HKEY_LOCAL_MACHINE\\Software\\T\\Big]\n\"blob\"=hex:" << blob << "\n";
    return file;
}

void ExpectNeitherHalf(const ProgramOutputs& imported, const std::string& cause) {
    EXPECT_EQ(imported.code, 1);
    EXPECT_NE(imported.err.find("HKLM.db"), std::string::npos) << imported.err;
    EXPECT_NE(imported.err.find(cause), std::string::npos) << imported.err;
    EXPECT_NE(imported.err.find("Nothing was imported."), std::string::npos) << imported.err;
    EXPECT_EQ(Reg({"query", "HKCU\\Software\\T\\Half"}).err, kNotFound);
    EXPECT_EQ(Reg({"query", "HKLM\\Software\\T\\Big"}).err, kNotFound);
}

// No file of the import may grow past 256 KiB: the machine hive's log cannot take its change.
TEST_F(RegTool, AnImportNeitherHiveHasRoomForChangesNeither) {
    std::string folder = SandboxPath("size-limit");
    std::filesystem::remove_all(folder);
    OtherRegistry registry(folder);
    std::string file = BothHivesFile();
    ExpectNeitherHalf(Reg({"import", file}, "", 256 * 1024), "the file would grow past the size limit");
    // With room, the same file imports whole.
    EXPECT_EQ(Reg({"import", file}).code, 0);
    EXPECT_EQ(Reg({"query", "HKCU\\Software\\T\\Half"}).code, 0);
}

// The same on a file system that is nearly full, for root, who may mount a small one.
TEST_F(RegTool, AnImportOnANearlyFullDiskChangesNeitherHive) {
    std::string folder = SandboxPath("full-disk");
    std::filesystem::remove_all(folder);
    SmallFileSystem disk(folder, 4 * 1024 * 1024);
    if (!disk.made()) {
        GTEST_SKIP() << disk.why();
    }
    OtherRegistry registry(folder + "/registry");
    std::string file = BothHivesFile();
    // Leave 256 KiB free.
    std::string filler = folder + "/filler";
    auto space = std::filesystem::space(folder);
    ASSERT_GT(space.available, 256u * 1024);
    std::ofstream(filler, std::ios::binary) << std::string(space.available - 256 * 1024, 'x');
    ExpectNeitherHalf(Reg({"import", file}), "disk is full");
    std::filesystem::remove(filler);
    EXPECT_EQ(Reg({"import", file}).code, 0);
    EXPECT_EQ(Reg({"query", "HKLM\\Software\\T\\Big"}).code, 0);
}

// A tree far deeper than keys may be made now, as an older hive may hold one: walks over it end
// with a clear failure instead of running out of stack, and it can still be deleted.
TEST_F(RegTool, TreesDeeperThanTheLimitAreRefusedClearly) {
    constexpr int kLevels = 60000;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((RegistryFolder() + "/HKLM.db").c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 60000);
        std::string sql =
            "BEGIN IMMEDIATE;"
            "CREATE TEMP TABLE base AS SELECT k.id FROM keys k JOIN keys s ON k.parent = s.id"
            " WHERE s.parent = 1 AND s.folded = 'SOFTWARE' AND k.folded = 'REGISTRYTEST';"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kLevels) +
            ") INSERT INTO keys(id, parent, name, folded) SELECT 1000000000 + i,"
            " CASE i WHEN 1 THEN (SELECT id FROM base) ELSE 1000000000 + i - 1 END, 'd', 'D' FROM n;"
            "COMMIT;";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    const std::string tooDeep = "ERROR: The registry key " + kLongKey +
                                " holds keys more than 512 levels below"
                                " their hive's root, too deep to be listed.\n";
    ProgramOutputs shown = Reg({"query", kKey, "/s"});
    EXPECT_EQ(shown.code, 1);
    EXPECT_EQ(shown.err, tooDeep);
    std::string file = SandboxPath("deep.reg");
    ProgramOutputs exported = Reg({"export", kKey, file, "/y"});
    EXPECT_EQ(exported.code, 1);
    EXPECT_EQ(exported.err, tooDeep);

    std::string deepKey = "[" + kLongKey;
    for (int i = 0; i < kLevels; ++i) {
        deepKey += "\\d";
    }
    std::ofstream(file, std::ios::binary) << "Windows Registry Editor Version 5.00\n\n" << deepKey << "]\n";
    ProgramOutputs imported = Reg({"import", file});
    EXPECT_EQ(imported.code, 1);
    EXPECT_EQ(imported.err, "ERROR: " + file +
                                ", line 3: the key lies 60002 levels deep; keys lie at most 512"
                                " levels below their hive's root. Nothing was imported.\n");

    // Below the 510th "d" (512 levels down) nothing new may be made.
    std::string atLimit = kKey;
    for (int i = 0; i < 510; ++i) {
        atLimit += "\\d";
    }
    ProgramOutputs added = Reg({"add", atLimit + "\\New", "/f"});
    EXPECT_EQ(added.code, 1);
    EXPECT_NE(added.err.find("513 levels deep"), std::string::npos) << added.err.substr(0, 300);
    EXPECT_EQ(Reg({"add", atLimit, "/v", "x", "/d", "y", "/f"}).code, 0);

    ProgramOutputs deleted = Reg({"delete", kKey + "\\d", "/f"});
    EXPECT_EQ(deleted.code, 0) << deleted.err;
    EXPECT_TRUE(Subkeys(Base()).empty());
}

TEST_F(RegTool, FailuresNameTheFileAndTheCause) {
    std::string folder = SandboxPath("export-target");
    std::filesystem::create_directories(folder);
    struct Case {
        std::string target;
        std::string words;
    } cases[] = {
        {folder, "it is a folder, not a regular file"},
        {folder + "/missing/x.reg", "it does not exist"},
    };
    for (const Case& c : cases) {
        ProgramOutputs run = Reg({"export", kKey, c.target, "/y"});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, "ERROR: Cannot write the file " + c.target + ": " + c.words + ".\n");
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // No half-written copy is left beside the target.
    for (const auto& entry : std::filesystem::directory_iterator(SandboxRoot())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }

    std::string file = SandboxPath("not-utf8.reg");
    std::ofstream(file, std::ios::binary)
        << "Windows Registry Editor Version 5.00\n\n[" << kLongKey << "\\New]\n\"v\"=\"caf\xE9\"\n";
    ProgramOutputs run = Reg({"import", file});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err,
              "ERROR: " + file + ", line 4: the quoted text is not valid UTF-8. Nothing was imported.\n");
    EXPECT_TRUE(Subkeys(Base()).empty());
}

TEST_F(RegTool, CheckReadsTheWholeHive) {
    ProgramOutputs checked = Reg({"check", "HKLM"});
    EXPECT_EQ(checked.code, 0) << checked.err;
    EXPECT_EQ(checked.out, kDone);
    EXPECT_EQ(Reg({"check", "HKCR"}).code, 1);
    EXPECT_EQ(Reg({"check", kKey}).code, 1);
}

}  // namespace
