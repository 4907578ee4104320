// Where the hives are found: an installation's reg tool (copied with its libraries into a folder
// of its own, as an install lays them out) keeps HKLM where the installation's location file
// says and HKCU in the user's data folder; PAV_REGISTRY overrides both; a machine hive the user
// cannot write is still read, and a write says whose rights it needs.
#include "registry/Registry.h"
#include "testsupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class HiveLocation : public ::testing::Test {
protected:
    void SetUp() override {
        // In the temporary folder, which an unprivileged reader can reach wherever the build is.
        std::string folder = (fs::temp_directory_path() / "pav-hive-location-XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        m_root = folder;
        m_lib = m_root / "prefix/lib/quintor";
        fs::create_directories(m_lib);
        for (const char* file : {"reg", "libpavregistry.so", "libpavsys.so"}) {
            fs::copy_file(BinPath(file), m_lib / file);
        }
        fs::create_directories(Home());
        fs::permissions(m_root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        ::unsetenv("PAV_REGISTRY");
        ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", Home().c_str(), 1);
    }

    void TearDown() override {
        std::error_code ignored;
        fs::permissions(MachineFolder(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_root);
    }

    void WriteLocation(const std::string& text) { std::ofstream(m_lib / "machine-hive-folder") << text; }

    ProgramOutputs Reg(const std::vector<std::string>& args, bool unprivileged = false) {
        std::vector<std::string> argv = args;
        std::string program = (m_lib / "reg").string();
        if (unprivileged && ::geteuid() == 0) {
            argv.insert(argv.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", program});
            program = "/usr/bin/setpriv";
        }
        return RunToEnd(program, argv);
    }

    fs::path Home() const { return m_root / "home"; }
    fs::path UserFolder() const { return Home() / ".local/share/pav/registry"; }
    fs::path MachineFolder() const { return m_root / "prefix/var/lib/quintor/registry"; }

    fs::path m_root;
    fs::path m_lib;
};

const std::string kKey = "HKLM\\Software\\LocationTest";

TEST_F(HiveLocation, TheInstallationNamesTheMachineHiveAndTheUserHiveStaysWithTheUser) {
    WriteLocation(MachineFolder().string() + "/\n");
    ASSERT_EQ(Reg({"add", kKey, "/v", "a", "/d", "1", "/f"}).code, 0);
    ASSERT_EQ(Reg({"add", "HKCU\\Software\\LocationTest", "/v", "a", "/d", "1", "/f"}).code, 0);
    EXPECT_TRUE(fs::exists(MachineFolder() / "HKLM.db"));
    EXPECT_FALSE(fs::exists(MachineFolder() / "HKCU.db"));
    EXPECT_TRUE(fs::exists(UserFolder() / "HKCU.db"));
    EXPECT_FALSE(fs::exists(UserFolder() / "HKLM.db"));
    // Made by the library for every user to read.
    EXPECT_EQ(fs::status(MachineFolder()).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                  fs::perms::others_exec);

    const fs::path data = m_root / "data";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ASSERT_EQ(Reg({"add", "HKCU\\Software\\LocationTest", "/f"}).code, 0);
    EXPECT_TRUE(fs::exists(data / "pav/registry/HKCU.db"));
    ::unsetenv("XDG_DATA_HOME");

    const fs::path sandbox = m_root / "sandbox";
    ::setenv("PAV_REGISTRY", sandbox.c_str(), 1);
    ASSERT_EQ(Reg({"add", kKey, "/v", "b", "/d", "2", "/f"}).code, 0);
    EXPECT_TRUE(fs::exists(sandbox / "HKLM.db"));
    EXPECT_NE(Reg({"query", kKey, "/v", "a"}).code, 0) << "the installation's hive was read";
    ::unsetenv("PAV_REGISTRY");
    EXPECT_NE(Reg({"query", kKey, "/v", "b"}).code, 0)
        << "the override was written to the installation's hive";
}

TEST_F(HiveLocation, WithoutALocationFileTheMachineHiveIsBesideTheUserHive) {
    ASSERT_EQ(Reg({"add", kKey, "/f"}).code, 0);
    EXPECT_TRUE(fs::exists(UserFolder() / "HKLM.db"));
}

TEST_F(HiveLocation, AnUnusableLocationFileIsReportedAndNothingIsCreated) {
    for (const std::string& text :
         {std::string("relative/registry\n"), std::string("\n"), MachineFolder().string() + "/../elsewhere\n",
          MachineFolder().string() + "/.\n"}) {
        WriteLocation(text);
        const ProgramOutputs run = Reg({"add", kKey, "/f"});
        EXPECT_NE(run.code, 0) << text;
        EXPECT_NE(run.err.find((m_lib / "machine-hive-folder").string()), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(m_root / "prefix/var")) << text;
        EXPECT_FALSE(fs::exists(UserFolder() / "HKLM.db")) << text;
    }
    // A folder where the file belongs cannot be read as one.
    fs::remove(m_lib / "machine-hive-folder");
    fs::create_directory(m_lib / "machine-hive-folder");
    const ProgramOutputs run = Reg({"add", kKey, "/f"});
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.err.find((m_lib / "machine-hive-folder").string() + " cannot be read: Is a directory."),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(UserFolder() / "HKLM.db"));
}

TEST_F(HiveLocation, AReaderWhoCannotWriteTheMachineHiveReadsItAndIsToldWhoMayChangeIt) {
    WriteLocation(MachineFolder().string() + "\n");
    ASSERT_EQ(Reg({"add", kKey, "/v", "a", "/d", "installed", "/f"}).code, 0);
    if (::geteuid() != 0) {
        fs::permissions(MachineFolder() / "HKLM.db",
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        fs::permissions(MachineFolder(),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    const ProgramOutputs read = Reg({"query", kKey, "/v", "a"}, true);
    EXPECT_EQ(read.code, 0) << read.err;
    EXPECT_NE(read.out.find("REG_SZ    installed"), std::string::npos) << read.out;

    const ProgramOutputs write = Reg({"add", kKey, "/v", "b", "/d", "x", "/f"}, true);
    EXPECT_NE(write.code, 0);
    EXPECT_EQ(write.err,
              "ERROR: Access is denied. The registry hive " + (MachineFolder() / "HKLM.db").string() +
                  " cannot be changed: the folder " + MachineFolder().string() +
                  " is read-only; changing it needs the rights of whoever installed the program.\n");
    EXPECT_EQ(Reg({"query", kKey, "/v", "b"}).code, 1) << "the refused write left a value";
}

// The only test that opens a hive in this process: a process keeps its hives open.
TEST_F(HiveLocation, AProgramAwayFromItsInstallationNamesItsFolder) {
    WriteLocation(MachineFolder().string() + "\n");
    ASSERT_EQ(RegUseInstallationFolder(m_lib.string()), ERROR_SUCCESS) << GetLastErrorText();
    // The installation's files may go before the hive is first used.
    fs::remove(m_lib / "machine-hive-folder");
    RegKey key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\LocationTest", KEY_ALL_ACCESS, key.Out()),
              ERROR_SUCCESS)
        << GetLastErrorText();
    EXPECT_TRUE(fs::exists(MachineFolder() / "HKLM.db"));
    EXPECT_FALSE(fs::exists(UserFolder() / "HKLM.db"));
}

}  // namespace

// A relative data folder would put the user's hive wherever the program was started; it is
// ignored for the next absolute one, and nothing is made under the working folder.
TEST_F(HiveLocation, RelativeDataFoldersAreIgnored) {
    const fs::path work = m_root / "work";
    fs::create_directories(work);
    const fs::path before = fs::current_path();
    fs::current_path(work);
    ::setenv("XDG_DATA_HOME", "data", 1);
    ASSERT_EQ(Reg({"add", "HKCU\\Software\\LocationTest", "/f"}).code, 0);
    EXPECT_TRUE(fs::exists(UserFolder() / "HKCU.db")) << "HOME is the next place to look";

    const fs::path data = m_root / "data";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("HOME", "home", 1);
    ASSERT_EQ(Reg({"add", "HKCU\\Software\\LocationTest", "/f"}).code, 0);
    EXPECT_TRUE(fs::exists(data / "pav/registry/HKCU.db"));
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", Home().c_str(), 1);
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(work)) << "something was made under the working folder";
}
