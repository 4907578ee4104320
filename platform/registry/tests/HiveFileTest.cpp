// A hive file that cannot be read is refused with a message naming it, and is never written.
// Each case points the registry at a folder of its own before the hive is first opened.
#include "registry/Registry.h"
#include "testsupport/MountedFolders.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

// The registry's folder for the case `name`, not made yet: the hive code makes it.
fs::path CaseFolder(const std::string& name) {
    const fs::path folder = SandboxPath("hives/" + name);
    fs::remove_all(folder);
    ::setenv("PAV_REGISTRY", folder.c_str(), 1);
    return folder;
}

void ExpectRefusedAndUntouched(const fs::path& file) {
    const std::string before = ReadTextFile(file);
    for (int attempt = 0; attempt < 2; ++attempt) {
        RegKey key;
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\X", KEY_ALL_ACCESS, key.Out()), ERROR_BADDB);
        EXPECT_NE(GetLastErrorText().find(file.string()), std::string::npos) << GetLastErrorText();
        std::string text;
        EXPECT_EQ(RegQueryString(HKEY_CLASSES_ROOT, "", &text), ERROR_BADDB);
    }
    EXPECT_EQ(ReadTextFile(file), before);
}

TEST(HiveFile, UnreadableHivesAreRefusedAndLeftAsTheyAre) {
    {
        SCOPED_TRACE("not a database");
        const fs::path file =
            WriteFileInto(CaseFolder("garbage"), "HKLM.db", std::string(5000, '\x5A') + "garbage");
        ExpectRefusedAndUntouched(file);
    }
    {
        SCOPED_TRACE("a database of another kind");
        fs::path file = CaseFolder("foreign") / "HKLM.db";
        fs::create_directories(file.parent_path());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes(text); INSERT INTO notes VALUES('mine')", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        ExpectRefusedAndUntouched(file);
    }
    {
        SCOPED_TRACE("a hive with damaged pages");
        fs::path folder = CaseFolder("damaged");
        ChildProcess writer(BinPath("registry_writer"), {"HKLM", "Software\\Filled", "200"});
        std::string out, err;
        ASSERT_EQ(writer.finish(&out, &err), 0) << err;
        fs::path file = folder / "HKLM.db";
        std::string bytes = ReadTextFile(file);
        ASSERT_GT(bytes.size(), 8192u);
        // Keep the first page (header and schema) and scribble over the tables' pages.
        for (std::size_t i = 4096; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>(i * 7);
        }
        WriteTextFile(file, bytes);
        ExpectRefusedAndUntouched(file);
    }
}

TEST(HiveFile, AMissingFolderIsCreatedAndAFailedOpenIsRetried) {
    WriteFileInto(CaseFolder("broken"), "HKLM.db", "not a hive");
    RegKey key;
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\X", KEY_ALL_ACCESS, key.Out()), ERROR_BADDB);

    fs::path fresh = CaseFolder("fresh/nested");
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\X", KEY_ALL_ACCESS, key.Out()), ERROR_SUCCESS)
        << GetLastErrorText();
    EXPECT_EQ(RegSetDword(key.Get(), "n", 1), ERROR_SUCCESS);
    EXPECT_TRUE(fs::exists(fresh / "HKLM.db"));
    EXPECT_EQ(RegistryFolder(), fresh.string());
}

ProgramOutputs RunProgram(const std::string& program, const std::vector<std::string>& args) {
    return RunToEnd(BinPath(program), args);
}

// A hive written by another process, closed cleanly.
void MakeHive(const fs::path& folder, const std::string& key, int values) {
    ProgramOutputs written = RunProgram("registry_writer", {"HKLM", key, std::to_string(values)});
    ASSERT_EQ(written.code, 0) << written.err;
    ASSERT_TRUE(fs::exists(folder / "HKLM.db"));
}

void BindSocket(const fs::path& file) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, file.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << file;
    ::close(fd);
}

// The reg program's own words for a failure: access denied, or any other.
const std::string kDenied = "ERROR: Access is denied. The registry hive ";
const std::string kError = "ERROR: The registry hive ";

// Each case in a registry folder of its own, seen by the reg program (this process keeps the
// hive it opened last).
TEST(HiveFile, EachFaultIsToldWithTheFileAndItsCause) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> make;
        std::string file;  // the file the message names, in the case's folder
        std::string prefix;
        std::string words;
    } cases[] = {
        {"wal-folder", [](const fs::path& f) { fs::create_directories(f / "HKLM.db-wal"); }, "HKLM.db-wal",
         kError, "it is a folder, not a regular file"},
        {"dangling",
         [](const fs::path& f) {
             fs::create_directories(f);
             fs::create_symlink(f / "gone.db", f / "HKLM.db");
         },
         "HKLM.db", kError,
         "it is a link to " + (CaseFolder("dangling") / "gone.db").string() + ", which does not exist"},
        {"loop",
         [](const fs::path& f) {
             fs::create_directories(f);
             fs::create_symlink(f / "HKLM.db", f / "HKLM.db");
         },
         "HKLM.db", kError, "its links lead round in a loop"},
        {"socket",
         [](const fs::path& f) {
             fs::create_directories(f);
             BindSocket(f / "HKLM.db");
         },
         "HKLM.db", kError, "it is a socket, not a regular file"},
        {"device",
         [](const fs::path& f) {
             fs::create_directories(f);
             fs::create_symlink("/dev/null", f / "HKLM.db");
         },
         "HKLM.db", kError, "it is a device, not a regular file"},
        {"shm-socket",
         [](const fs::path& f) {
             fs::create_directories(f);
             BindSocket(f / "HKLM.db-shm");
         },
         "HKLM.db-shm", kError, "it is a socket, not a regular file"},
        {"unreadable",
         [](const fs::path& f) {
             MakeHive(f, "Software\\X", 1);
             fs::permissions(f / "HKLM.db", fs::perms::none);
         },
         "HKLM.db", kDenied, "permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path folder = CaseFolder(c.name);
        c.make(folder);
        if (std::string(c.name) == "unreadable" && ::access((folder / "HKLM.db").c_str(), R_OK) == 0) {
            std::cout << "[  SKIPPED ] unreadable: permissions do not stop this user\n";
            continue;
        }
        std::string file = (folder / c.file).string();
        ProgramOutputs queried = RunProgram("reg", {"query", "HKLM\\Software"});
        EXPECT_EQ(queried.code, 1);
        EXPECT_EQ(queried.err.rfind(c.prefix, 0), 0u) << queried.err;
        EXPECT_NE(queried.err.find(file), std::string::npos) << queried.err;
        EXPECT_NE(queried.err.find(c.words), std::string::npos) << queried.err;
        EXPECT_EQ(queried.err.find("not a registry database"), std::string::npos) << queried.err;
        fs::permissions(folder, fs::perms::owner_all);
        if (fs::exists(fs::symlink_status(folder / "HKLM.db")) && !fs::is_symlink(folder / "HKLM.db")) {
            fs::permissions(folder / "HKLM.db", fs::perms::owner_all);
        }
    }
}

// Damage where an ordinary read does not look is found by a check of the whole file on request.
TEST(HiveFile, ACheckOnRequestReadsEveryPage) {
    fs::path folder = CaseFolder("check");
    MakeHive(folder, "Software\\Filled", 3000);
    EXPECT_EQ(RunProgram("reg", {"check", "HKLM"}).code, 0);
    fs::path file = folder / "HKLM.db";
    std::string bytes = ReadTextFile(file);
    ASSERT_GT(bytes.size(), 40000u);
    // The last page, away from the root and first pages that reading one value walks.
    for (std::size_t i = bytes.size() - 4096 + 100; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 13);
    }
    WriteTextFile(file, bytes);
    ProgramOutputs checked = RunProgram("reg", {"check", "HKLM"});
    EXPECT_EQ(checked.code, 1);
    EXPECT_NE(checked.err.find(file.string() + " cannot be read: it is damaged"), std::string::npos)
        << checked.err;
}

// A registry in a folder that cannot be written, as on a read-only medium: reads work, and a
// change fails saying why.
TEST(HiveFile, AReadOnlyRegistryIsReadAndAChangeSaysWhy) {
    fs::path folder = CaseFolder("read-only");
    MakeHive(folder, "Software\\Kept", 3);
    ReadOnlyFolder readOnly(folder.string());
    if (!readOnly.made()) {
        GTEST_SKIP() << readOnly.why();
    }
    ProgramOutputs queried = RunProgram("reg", {"query", "HKLM\\Software\\Kept", "/v", "v2"});
    EXPECT_EQ(queried.code, 0) << queried.err;
    EXPECT_NE(queried.out.find("    v2    REG_DWORD    0x2\n"), std::string::npos) << queried.out;
    EXPECT_EQ(RunProgram("reg", {"query", "HKLM\\Software\\Kept", "/s"}).code, 0);
    EXPECT_EQ(
        RunProgram("reg", {"export", "HKLM\\Software\\Kept", (folder.parent_path() / "kept.reg").string(), "/y"})
            .code,
        0);

    ProgramOutputs added = RunProgram("reg", {"add", "HKLM\\Software\\Kept", "/v", "v9", "/d", "x", "/f"});
    EXPECT_EQ(added.code, 1);
    EXPECT_NE(added.err.find("The registry hive " + (folder / "HKLM.db").string() +
                             " cannot be changed: the folder " + folder.string()),
              std::string::npos)
        << added.err;
    EXPECT_NE(added.err.find("read-only"), std::string::npos) << added.err;
    ProgramOutputs user = RunProgram("reg", {"add", "HKCU\\Software\\X", "/f"});
    EXPECT_EQ(user.code, 1);
    EXPECT_NE(user.err.find("HKCU.db cannot be created: the folder " + folder.string()), std::string::npos)
        << user.err;
    EXPECT_FALSE(fs::exists(folder / "HKCU.db"));
}

}  // namespace
