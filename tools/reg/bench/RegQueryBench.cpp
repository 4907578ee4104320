// `reg query` of one value as a whole process, beside the floor: the `sqlite3` program reading
// the same rows from the same hive file. Hives of 1,000, 10,000 and 100,000 keys, each made once
// by `reg import`; the two programs start in turn, so that a machine that gets slower or faster
// during the run moves both alike. The time is reg's; the counters are both medians in
// milliseconds and reg's over sqlite3's.
#include "sys/Environment.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs `argv` with PAV_REGISTRY set to `registry` and its output thrown away; the exit code, or
// -1 when it could not start or ended by a signal.
int Run(std::vector<std::string> argv, const std::string& registry) {
    std::vector<std::string> env{"PAV_REGISTRY=" + registry};
    for (char** entry = environ; *entry; ++entry) {
        if (std::string(*entry).rfind("PAV_REGISTRY=", 0) != 0) {
            env.emplace_back(*entry);
        }
    }
    std::vector<char*> args, envp;
    for (std::string& arg : argv) {
        args.push_back(arg.data());
    }
    for (std::string& entry : env) {
        envp.push_back(entry.data());
    }
    args.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

double SecondsOf(const std::vector<std::string>& argv, const std::string& registry) {
    const auto start = std::chrono::steady_clock::now();
    if (Run(argv, registry) != 0) {
        return -1;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string Reg() {
    return EnvironmentValue("PAV_BIN_DIR") + "/reg";
}

// A registry folder whose HKLM holds `keys` keys Software\Bench\K0... with a value each.
std::string Registry(long keys) {
    const std::string folder = EnvironmentValue("PAV_TEST_SANDBOX") + "/reg-query-" + std::to_string(keys);
    if (std::filesystem::exists(folder + "/HKLM.db")) {
        return folder;
    }
    std::filesystem::create_directories(folder);
    const std::string file = folder + ".reg";
    {
        std::ofstream out(file);
        out << "Windows Registry Editor Version 5.00\n\n";
        for (long i = 0; i < keys; ++i) {
            out << "[HKEY_LOCAL_MACHINE\\Software\\Bench\\K" << i << "]\n\"Value\"=\"text " << i << "\"\n\n";
        }
    }
    if (Run({Reg(), "import", file}, folder) != 0) {
        std::filesystem::remove_all(folder);
        return "";
    }
    std::filesystem::remove(file);
    return folder;
}

void BM_RegQueryBesideSqlite3(benchmark::State& state) {
    const long keys = state.range(0);
    const std::string registry = Registry(keys);
    if (registry.empty()) {
        state.SkipWithError("cannot make the hive");
        return;
    }
    const std::string key = "K" + std::to_string(keys / 2);
    const std::vector<std::string> reg{Reg(), "query", "HKLM\\Software\\Bench\\" + key, "/v", "Value"};
    const std::vector<std::string> sqlite{
        "sqlite3", registry + "/HKLM.db",
        "SELECT data FROM vals WHERE folded = 'VALUE' AND key = (SELECT id FROM keys WHERE folded = '" + key +
            "' AND parent = (SELECT id FROM keys WHERE folded = 'BENCH' AND parent ="
            " (SELECT id FROM keys WHERE folded = 'SOFTWARE' AND parent = 1)))"};
    std::vector<double> regSeconds, sqliteSeconds;
    for (auto _ : state) {
        const double regTime = SecondsOf(reg, registry);
        const double sqliteTime = SecondsOf(sqlite, registry);
        if (regTime < 0 || sqliteTime < 0) {
            state.SkipWithError("a program failed");
            return;
        }
        regSeconds.push_back(regTime);
        sqliteSeconds.push_back(sqliteTime);
        state.SetIterationTime(regTime);
    }
    state.counters["reg_ms"] = Median(regSeconds) * 1e3;
    state.counters["sqlite3_ms"] = Median(sqliteSeconds) * 1e3;
    state.counters["reg_per_sqlite3"] = Median(regSeconds) / Median(sqliteSeconds);
}
BENCHMARK(BM_RegQueryBesideSqlite3)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
