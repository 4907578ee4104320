// Several writers on one hive at once, and a writer killed in the middle of its changes.
#include "registry/RegFile.h"
#include "registry/Registry.h"
#include "testsupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

namespace {

// Every run starts without hive files, so that the writers below also race to create the hive.
const bool kFreshRegistry = [] {
    std::string folder = RegistryFolder() + "-fresh";
    std::filesystem::remove_all(folder);
    return ::setenv("PAV_REGISTRY", folder.c_str(), 1) == 0;
}();

// The indexes of the values v0, v1, ... under `key`, each checked to hold its own index.
std::set<DWORD> StoredIndexes(HKEY key) {
    std::set<DWORD> indexes;
    std::string name;
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    for (DWORD i = 0; RegEnumValue(key, i, &name, &type, &data) == ERROR_SUCCESS; ++i) {
        DWORD value = 0;
        EXPECT_EQ(RegQueryDword(key, name, &value), ERROR_SUCCESS) << name;
        EXPECT_EQ(name, "v" + std::to_string(value));
        indexes.insert(value);
    }
    return indexes;
}

std::set<DWORD> Range(DWORD count) {
    std::set<DWORD> all;
    for (DWORD i = 0; i < count; ++i) {
        all.insert(i);
    }
    return all;
}

TEST(Reliability, EightProcessesWritingAtOnceLoseNothing) {
    ASSERT_TRUE(kFreshRegistry);
    constexpr int kWriters = 8;
    constexpr DWORD kValues = 1000;
    std::vector<std::unique_ptr<ChildProcess>> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.push_back(std::make_unique<ChildProcess>(
            BinPath("registry_writer"),
            std::vector<std::string>{"HKLM", "Software\\Stress\\W" + std::to_string(w),
                                     std::to_string(kValues)}));
    }
    for (auto& writer : writers) {
        std::string out, err;
        EXPECT_EQ(writer->finish(&out, &err), 0) << err;
    }
    for (int w = 0; w < kWriters; ++w) {
        RegKey key;
        ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Stress\\W" + std::to_string(w), 0, KEY_READ,
                               key.Out()),
                  ERROR_SUCCESS);
        EXPECT_EQ(StoredIndexes(key.Get()), Range(kValues)) << "writer " << w;
    }
}

TEST(Reliability, ThreadsSharingTheConnectionLoseNothing) {
    constexpr int kThreads = 4;
    constexpr DWORD kValues = 200;
    RegKey key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Threads", KEY_ALL_ACCESS, key.Out()),
              ERROR_SUCCESS);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (DWORD i = 0; i < kValues; ++i) {
                DWORD index = static_cast<DWORD>(t) * kValues + i;
                EXPECT_EQ(RegSetDword(key.Get(), "v" + std::to_string(index), index), ERROR_SUCCESS);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(StoredIndexes(key.Get()), Range(kThreads * kValues));
}

// This process opens HKEY_CURRENT_USER only after the kill, so it reads the hive as left.
TEST(Reliability, KilledWriterLeavesEveryCommittedValue) {
    ChildProcess writer(BinPath("registry_writer"), {"HKCU", "Software\\Burst", "100000"});
    std::set<DWORD> committed;
    std::string line;
    while (committed.size() < 300 && writer.readLine(&line)) {
        committed.insert(static_cast<DWORD>(std::stoul(line)));
    }
    ASSERT_EQ(committed.size(), 300u) << "the writer stopped early";
    writer.kill(SIGKILL);
    while (writer.readLine(&line)) {
        committed.insert(static_cast<DWORD>(std::stoul(line)));
    }
    ASSERT_EQ(writer.wait(), 128 + SIGKILL);

    RegKey key;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Burst", 0, KEY_READ, key.Out()), ERROR_SUCCESS)
        << GetLastErrorText();
    std::set<DWORD> stored = StoredIndexes(key.Get());
    for (DWORD index : committed) {
        EXPECT_TRUE(stored.count(index)) << "committed value v" << index << " is missing";
    }
    // Nothing beyond the change that was under way when the writer died.
    EXPECT_LE(stored.size(), committed.size() + 1);
    EXPECT_EQ(stored, Range(static_cast<DWORD>(stored.size())));
}

// Other processes make N\Sub\Leaf in one change and delete N in another, over and over: an
// export that reads one state of the hive never fails on a key deleted under it, and never holds
// N without the keys below it.
TEST(Reliability, ExportsReadOneStateWhileOtherProcessesDeleteKeys) {
    std::vector<std::unique_ptr<ChildProcess>> churners;
    for (int c = 0; c < 3; ++c) {
        churners.push_back(std::make_unique<ChildProcess>(
            BinPath("registry_churn"),
            std::vector<std::string>{"HKLM", "Software\\Churn\\C" + std::to_string(c)}));
    }
    for (auto& churner : churners) {
        std::string line;
        ASSERT_TRUE(churner->readLine(&line));
        ASSERT_EQ(line, "ready");
    }
    int succeeded = 0;
    for (int i = 0; i < 60; ++i) {
        RegFileContent content;
        LONG result = ExportRegKey("HKLM\\Software\\Churn", &content);
        EXPECT_EQ(result, ERROR_SUCCESS) << GetLastErrorText();
        succeeded += result == ERROR_SUCCESS;
        std::set<std::string> paths;
        for (const RegFileKey& key : content.keys) {
            paths.insert(key.path);
        }
        for (const std::string& path : paths) {
            std::size_t depth = static_cast<std::size_t>(std::count(path.begin(), path.end(), '\\'));
            if (depth == 4) {  // HKEY_LOCAL_MACHINE\Software\Churn\Cc\N
                EXPECT_TRUE(paths.count(path + "\\Sub\\Leaf")) << path << " without its subkeys";
            }
        }
    }
    EXPECT_EQ(succeeded, 60);
    for (auto& churner : churners) {
        churner->kill(SIGKILL);
        churner->wait();
    }
}

// `reg`, a process of its own, run to success.
void RunReg(const std::vector<std::string>& args) {
    ChildProcess reg(BinPath("reg"), args);
    std::string out, err;
    EXPECT_EQ(reg.finish(&out, &err), 0) << err;
}

// The value v of Software\Replaced\A\B, opened level by level.
LONG ReadLevelByLevel(std::string* value) {
    RegKey levels[4];
    HKEY parent = HKEY_LOCAL_MACHINE;
    const char* const names[] = {"Software", "Replaced", "A", "B"};
    for (int i = 0; i < 4; ++i) {
        if (LONG result = RegOpenKeyEx(parent, names[i], 0, KEY_READ, levels[i].Out());
            result != ERROR_SUCCESS) {
            return result;
        }
        parent = levels[i].Get();
    }
    return RegQueryString(parent, "v", value);
}

LONG ReadAsAPath(std::string* value) {
    RegKey key;
    if (LONG result = RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Replaced\\A\\B", 0, KEY_READ, key.Out());
        result != ERROR_SUCCESS) {
        return result;
    }
    return RegQueryString(key.Get(), "v", value);
}

LONG ReadWithItsValue(std::string* value) {
    return RegGetString(HKEY_LOCAL_MACHINE, "Software\\Replaced\\A\\B", "v", value);
}

// Another process deletes a key this process opened, then makes it again: each later open sees
// the hive as the other process left it, not the keys this process found before.
TEST(Reliability, OpensSeeWhatAnotherProcessLastCommitted) {
    const struct {
        const char* how;
        LONG (*read)(std::string*);
    } opens[] = {
        {"level by level", ReadLevelByLevel},
        {"as a path", ReadAsAPath},
        {"with its value", ReadWithItsValue},
    };
    for (const auto& open : opens) {
        RunReg({"add", "HKLM\\Software\\Replaced\\A\\B", "/v", "v", "/d", "first", "/f"});
        std::string value;
        ASSERT_EQ(open.read(&value), ERROR_SUCCESS) << open.how << ": " << GetLastErrorText();
        EXPECT_EQ(value, "first") << open.how;
        ASSERT_EQ(open.read(&value), ERROR_SUCCESS) << open.how << ", again: " << GetLastErrorText();

        RunReg({"delete", "HKLM\\Software\\Replaced\\A", "/f"});
        EXPECT_EQ(open.read(&value), ERROR_FILE_NOT_FOUND) << open.how << ", after the delete";

        RunReg({"add", "HKLM\\Software\\Replaced\\A\\B", "/v", "v", "/d", "second", "/f"});
        value.clear();
        EXPECT_EQ(open.read(&value), ERROR_SUCCESS) << open.how << ", made again: " << GetLastErrorText();
        EXPECT_EQ(value, "second") << open.how;
        RunReg({"delete", "HKLM\\Software\\Replaced", "/f"});
    }
}

// While other processes make and delete N\Sub\Leaf over and over, reading its value in one
// call finds either the value or no key, never a key that is gone.
TEST(Reliability, ValueReadsFollowKeysThatOtherProcessesDelete) {
    ChildProcess churner(BinPath("registry_churn"), {"HKLM", "Software\\Churned"});
    std::string line;
    ASSERT_TRUE(churner.readLine(&line));
    ASSERT_EQ(line, "ready");
    int found = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string value;
        LONG result = RegGetString(
            HKEY_LOCAL_MACHINE, "Software\\Churned\\" + std::to_string(i % 5) + "\\Sub\\Leaf", "v", &value);
        ASSERT_TRUE(result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND)
            << "result " << result << ": " << GetLastErrorText();
        if (result == ERROR_SUCCESS) {
            EXPECT_EQ(value, "x");
            ++found;
        }
    }
    churner.kill(SIGKILL);
    churner.wait();
    EXPECT_GT(found, 0);
}

}  // namespace
