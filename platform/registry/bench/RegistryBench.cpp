// Registry speed: opening a chain of keys and reading a value, as class lookups and the
// uninstaller's level-by-level opens do.
#include "registry/Registry.h"

#include <benchmark/benchmark.h>

namespace {

const char* const kLevels[] = {"Software", "PavBench", "Level3", "Level4", "Level5"};

void prepare() {
    RegKey key;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\PavBench\\Level3\\Level4\\Level5", KEY_ALL_ACCESS, key.out());
    RegSetString(key.get(), "Value", "benchmark");
}

void OpenFiveLevelsOneByOneAndQuery(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        RegKey chain[5];
        HKEY parent = HKEY_LOCAL_MACHINE;
        for (int level = 0; level < 5; ++level) {
            RegOpenKeyEx(parent, kLevels[level], 0, KEY_QUERY_VALUE, chain[level].out());
            parent = chain[level].get();
        }
        char buffer[64];
        DWORD size = sizeof buffer;
        DWORD type = 0;
        if (RegQueryValueEx(parent, "Value", &type, buffer, &size) != ERROR_SUCCESS) {
            state.SkipWithError("query failed");
            break;
        }
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(OpenFiveLevelsOneByOneAndQuery);

void OpenFiveLevelPathAndQuery(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        RegKey key;
        RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\PavBench\\Level3\\Level4\\Level5", 0, KEY_QUERY_VALUE, key.out());
        std::string value;
        if (RegQueryString(key.get(), "Value", &value) != ERROR_SUCCESS) {
            state.SkipWithError("query failed");
            break;
        }
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(OpenFiveLevelPathAndQuery);

void SetValue(benchmark::State& state) {
    prepare();
    RegKey key;
    RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\PavBench", 0, KEY_SET_VALUE, key.out());
    DWORD counter = 0;
    for (auto _ : state) {
        RegSetDword(key.get(), "Counter", ++counter);
    }
}
BENCHMARK(SetValue);

} // namespace

BENCHMARK_MAIN();
