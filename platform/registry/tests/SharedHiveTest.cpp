// An installation's machine hive as root and its other users share it: the programs of an
// installation (reg, regsvr and the libraries, copied into a folder of their own as an install
// lays them out) write it as root, while an unprivileged user (65534) holds every lock it can
// get on the hive's files or reads it in a tight loop. Run as root only.
#include "testsupport/ProgramRun.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kNobody = "65534";
const std::string kKey = "HKLM\\Software\\SharedHive";

class SharedHive : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "needs root, to run a reader as another user";
        }
        // Beside the build's programs rather than in the test's sandbox, which only its owner
        // may enter; removed at the end.
        std::string made = (fs::path(BinPath("reg")).parent_path().parent_path() / "shared-hive-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(made.data()), nullptr);
        m_root = made;
        m_lib = m_root / "prefix/lib/quintor";
        fs::create_directories(m_lib);
        for (const char* file : {"reg", "regsvr", "libpavregistry.so", "libpavsys.so", "libpavcom.so",
                                 "pavcomtest.so", "registry_pair_reader"}) {
            fs::copy_file(BinPath(file), m_lib / file);
        }
        std::ofstream(m_lib / "machine-hive-folder") << machineFolder().string() << "\n";
        fs::permissions(m_root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        // The unprivileged user must reach the installation, as on a real machine.
        for (fs::path folder = m_root; folder != folder.root_path(); folder = folder.parent_path()) {
            ASSERT_EQ(::access(folder.c_str(), X_OK), 0);
            if ((fs::status(folder).permissions() & fs::perms::others_exec) == fs::perms::none) {
                GTEST_SKIP() << folder << " cannot be entered by other users";
            }
        }
        fs::create_directories(m_root / "home");
        ::unsetenv("PAV_REGISTRY");
        ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", (m_root / "home").c_str(), 1);
    }

    void TearDown() override {
        if (!m_root.empty()) {
            fs::remove_all(m_root);
        }
    }

    fs::path machineFolder() const { return m_root / "prefix/var/lib/quintor/registry"; }
    std::string hive() const { return (machineFolder() / "HKLM.db").string(); }
    std::string lib(const char* file) const { return (m_lib / file).string(); }

    // Runs an installed program as root, stopped after `limit` seconds; the seconds it took.
    double timedRoot(const std::vector<std::string>& argv, int limit = 20) {
        std::vector<std::string> args{"-s", "KILL", std::to_string(limit)};
        args.insert(args.end(), argv.begin(), argv.end());
        const auto start = std::chrono::steady_clock::now();
        const ProgramOutputs run = RunToEnd("/usr/bin/timeout", args);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(run.code, 0) << argv[0] << " " << argv[1] << ": " << run.err;
        return took.count();
    }

    // The slowest of a few runs of root's write and of a registration and its removal.
    double slowestWrites() {
        double slowest = 0;
        for (int round = 0; round < 3; ++round) {
            slowest = std::max(slowest, timedRoot({lib("reg"), "add", kKey, "/v", "round",
                                                   "/d", std::to_string(round), "/f"}));
            slowest = std::max(slowest, timedRoot({lib("regsvr"), "/s", lib("pavcomtest.so")}));
            slowest = std::max(slowest, timedRoot({lib("regsvr"), "/s", "/u", lib("pavcomtest.so")}));
        }
        return slowest;
    }

    static std::vector<std::string> asNobody(const std::string& program, std::vector<std::string> args) {
        args.insert(args.begin(), {"--reuid=" + std::string(kNobody), "--regid=" + std::string(kNobody),
                                   "--clear-groups", program});
        return args;
    }

    ProgramOutputs queryAsNobody(const std::string& value) {
        return RunToEnd("/usr/bin/setpriv", asNobody(lib("reg"), {"query", kKey, "/v", value}));
    }

    fs::perms modeOf(const std::string& file) const { return fs::status(file).permissions() & fs::perms::all; }

    fs::path m_root;
    fs::path m_lib;
};

TEST_F(SharedHive, NoReaderDelaysRootsWritesOrRegistrations) {
    ASSERT_LT(timedRoot({lib("reg"), "add", kKey, "/v", "first", "/d", "1", "/f"}), 20);
    const double unblocked = slowestWrites();

    ChildProcess holder("/usr/bin/setpriv", asNobody(BinPath("registry_lock_holder"), {machineFolder().string()}));
    std::string line;
    std::vector<std::string> report;
    while (holder.readLine(&line) && line != "ready") {
        report.push_back(line);
    }
    ASSERT_EQ(line, "ready");
    // It reads the published copy, and the hive itself is closed to it.
    EXPECT_NE(std::find(report.begin(), report.end(), "held HKLM.db-published"), report.end());
    EXPECT_NE(std::find(report.begin(), report.end(), "refused HKLM.db"), report.end());

    const double blocked = slowestWrites();
    EXPECT_LT(blocked, unblocked + 1.0) << "unblocked " << unblocked << " s";
    std::cout << "slowest write unblocked " << unblocked << " s, beside a reader holding locks " << blocked
              << " s\n";
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (fs::exists(hive() + suffix)) {
            EXPECT_EQ(modeOf(hive() + suffix), fs::perms::owner_read | fs::perms::owner_write) << suffix;
        }
    }
    EXPECT_EQ(modeOf(hive() + "-published"),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(SharedHive, AReaderSeesOnlyWholeStatesWhileRootWrites) {
    constexpr int kLast = 40;
    auto importPair = [this](int value) {
        const std::string file = (m_root / "pair.reg").string();
        const std::string text = std::to_string(value);
        std::ofstream(file) << "Windows Registry Editor Version 5.00\r\n\r\n"
                            << "[HKEY_LOCAL_MACHINE\\Software\\Pair\\Left]\r\n\"v\"=\"" << text << "\"\r\n\r\n"
                            << "[HKEY_LOCAL_MACHINE\\Software\\Pair\\Right]\r\n\"v\"=\"" << text << "\"\r\n";
        timedRoot({lib("reg"), "import", file});
    };
    importPair(0);
    ChildProcess reader("/usr/bin/setpriv",
                        asNobody(lib("registry_pair_reader"), {m_lib.string(), std::to_string(kLast)}));
    for (int value = 1; value <= kLast; ++value) {
        importPair(value);
    }
    std::string out;
    std::string err;
    ASSERT_EQ(reader.finish(&out, &err), 0) << out << err;
    long reads = 0;
    long mismatches = -1;
    long states = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "reads %ld mismatches %ld states %ld", &reads, &mismatches, &states), 3)
        << out;
    EXPECT_EQ(mismatches, 0) << out;
    // It followed root's changes as they were published, not only the state it started in.
    EXPECT_GE(states, 2) << out;
    std::cout << out;
}

TEST_F(SharedHive, AnEarlierInstallationsHiveReadableByAllIsMadeTheOwnersAloneAtTheFirstWrite) {
    timedRoot({lib("reg"), "add", kKey, "/v", "a", "/d", "before", "/f"});
    // As an installation made before kept it: readable by all, with no copy.
    fs::permissions(hive(), fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
    fs::remove(hive() + "-published");
    ProgramOutputs read = queryAsNobody("a");
    EXPECT_EQ(read.code, 0) << read.err;
    EXPECT_NE(read.out.find("REG_SZ    before"), std::string::npos) << read.out;

    timedRoot({lib("reg"), "add", kKey, "/v", "a", "/d", "after", "/f"});
    EXPECT_EQ(modeOf(hive()), fs::perms::owner_read | fs::perms::owner_write);
    read = queryAsNobody("a");
    EXPECT_EQ(read.code, 0) << read.err;
    EXPECT_NE(read.out.find("REG_SZ    after"), std::string::npos) << read.out;
}

struct LeftBehind {
    const char* what;
    // Files a process that ended between its commit and the end of its copy left.
    std::vector<const char*> files;
    bool copyRemoved;
};

// A change committed to the hive but never copied (SQLite writes it here as the process would
// have before it ended) reaches the readers when root next opens the hive, even only to read it.
TEST_F(SharedHive, AChangeLeftUnpublishedIsPublishedWhenRootNextOpensTheHive) {
    const LeftBehind cases[] = {
        {"ended after its commit", {"-unpublished"}, false},
        {"ended while copying", {"-unpublished", "-publishing"}, false},
        {"ended before its first copy", {}, true},
    };
    for (const LeftBehind& c : cases) {
        timedRoot({lib("reg"), "add", kKey, "/v", "a", "/d", "published", "/f"});
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(hive().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "UPDATE vals SET data = CAST('committed' || char(0) AS BLOB) WHERE folded = 'A'",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        for (const char* suffix : c.files) {
            std::ofstream(hive() + suffix) << "left";
        }
        if (c.copyRemoved) {
            fs::remove(hive() + "-published");
        }
        EXPECT_EQ(queryAsNobody("a").out.find("committed"), std::string::npos) << c.what << ": read before its copy";

        const ProgramOutputs query = RunToEnd(lib("reg"), {"query", kKey, "/v", "a"});
        EXPECT_EQ(query.code, 0) << query.err;
        const ProgramOutputs read = queryAsNobody("a");
        EXPECT_NE(read.out.find("REG_SZ    committed"), std::string::npos) << c.what << ": " << read.out << read.err;
        EXPECT_FALSE(fs::exists(hive() + "-unpublished")) << c.what;
        EXPECT_FALSE(fs::exists(hive() + "-publishing")) << c.what;
    }
}

}  // namespace
