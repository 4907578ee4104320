// `reg query` of one value as a whole process, beside the floor: the `sqlite3` program reading
// the same rows from the same hive file. Hives of 1,000, 10,000 and 100,000 keys, each made once
// by `reg import`; the two programs start in turn, so that a machine that gets slower or faster
// during the run moves both alike. The time is reg's; the counters are both medians in
// milliseconds and reg's over sqlite3's.
#include "testsupport/BenchRegistry.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/Samples.h"
#include "testsupport/Sandbox.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// PAV_REGISTRY set to `registry`, for the programs run on it.
std::vector<std::string> On(const std::string& registry) {
    return {"PAV_REGISTRY=" + registry};
}

// A registry folder whose HKLM holds `keys` keys Software\Bench\K0... with a value each.
std::string Registry(long keys) {
    const std::string folder = SandboxPath("reg-query-" + std::to_string(keys));
    if (std::filesystem::exists(folder + "/HKLM.db")) {
        return folder;
    }
    if (!ImportNumberedKeys(folder, "Software\\Bench", keys)) {
        std::filesystem::remove_all(folder);
        return "";
    }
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
    const std::vector<std::string> reg{BinPath("reg"), "query", "HKLM\\Software\\Bench\\" + key, "/v",
                                       "Value"};
    const std::vector<std::string> sqlite{
        "sqlite3", registry + "/HKLM.db",
        "SELECT data FROM vals WHERE folded = 'VALUE' AND key = (SELECT id FROM keys WHERE folded = '" + key +
            "' AND parent = (SELECT id FROM keys WHERE folded = 'BENCH' AND parent ="
            " (SELECT id FROM keys WHERE folded = 'SOFTWARE' AND parent = 1)))"};
    SamplesBesideFloor times("reg", "sqlite3");
    for (auto _ : state) {
        const double regTime = SecondsToRun(reg, On(registry));
        const double sqliteTime = SecondsToRun(sqlite, On(registry));
        if (regTime < 0 || sqliteTime < 0) {
            state.SkipWithError("a program failed");
            return;
        }
        times.Add(regTime, sqliteTime);
        state.SetIterationTime(regTime);
    }
    times.Report(state.counters, SamplesBesideFloor::Unit::Milliseconds);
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
