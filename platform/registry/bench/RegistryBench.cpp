// Registry speed: opening a chain of keys and reading a value, as class lookups and the
// uninstaller's level-by-level opens do, beside the floor: the same rows read straight from the
// hive file with SQLite in one read transaction. Opens of keys found before and unchanged since
// come from the process's memory; the case after a commit shows them read from the hive.
#include "registry/Registry.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>

namespace {

const char* const kLevels[] = {"Software", "PavBench", "Level3", "Level4", "Level5"};

void Prepare() {
    RegKey key;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\PavBench\\Level3\\Level4\\Level5", KEY_ALL_ACCESS,
                   key.Out());
    RegSetString(key.Get(), "Value", "benchmark");
}

// After Prepare(): Software\PavBench, open for setting values.
RegKey PrepareKeyToSet() {
    Prepare();
    RegKey key;
    RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\PavBench", 0, KEY_SET_VALUE, key.Out());
    return key;
}

// Opens the five levels one by one, each below the last, and queries the value; false when a
// call fails.
bool OpenAndQueryFiveLevelsOneByOne() {
    RegKey chain[5];
    HKEY parent = HKEY_LOCAL_MACHINE;
    for (int level = 0; level < 5; ++level) {
        RegOpenKeyEx(parent, kLevels[level], 0, KEY_QUERY_VALUE, chain[level].Out());
        parent = chain[level].Get();
    }
    char buffer[64];
    DWORD size = sizeof buffer;
    DWORD type = 0;
    bool read = RegQueryValueEx(parent, "Value", &type, buffer, &size) == ERROR_SUCCESS;
    benchmark::DoNotOptimize(buffer);
    return read;
}

void OpenFiveLevelsOneByOneAndQuery(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        if (!OpenAndQueryFiveLevelsOneByOne()) {
            state.SkipWithError("query failed");
            break;
        }
    }
}
BENCHMARK(OpenFiveLevelsOneByOneAndQuery);

// The same, each time after a commit (untimed): the levels are read from the hive again, as after
// another process's change.
void OpenFiveLevelsOneByOneAfterACommit(benchmark::State& state) {
    RegKey key = PrepareKeyToSet();
    DWORD counter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RegSetDword(key.Get(), "Commits", ++counter);
        state.ResumeTiming();
        if (!OpenAndQueryFiveLevelsOneByOne()) {
            state.SkipWithError("query failed");
            break;
        }
    }
}
BENCHMARK(OpenFiveLevelsOneByOneAfterACommit);

void OpenFiveLevelPathAndQuery(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        RegKey key;
        RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\PavBench\\Level3\\Level4\\Level5", 0, KEY_QUERY_VALUE,
                     key.Out());
        std::string value;
        if (RegQueryString(key.Get(), "Value", &value) != ERROR_SUCCESS) {
            state.SkipWithError("query failed");
            break;
        }
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(OpenFiveLevelPathAndQuery);

void GetFiveLevelValue(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        std::string value;
        if (RegGetString(HKEY_LOCAL_MACHINE, "Software\\PavBench\\Level3\\Level4\\Level5", "Value", &value) !=
            ERROR_SUCCESS) {
            state.SkipWithError("query failed");
            break;
        }
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(GetFiveLevelValue);

// A key that is not there, as lookups of what is not registered meet it: the missing level is
// read from the hive at each call (only keys found are remembered).
void OpenMissingFiveLevelKey(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        RegKey key;
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\PavBench\\Level3\\Level4\\Missing", 0, KEY_QUERY_VALUE,
                         key.Out()) != ERROR_FILE_NOT_FOUND) {
            state.SkipWithError("the key was found");
            break;
        }
    }
}
BENCHMARK(OpenMissingFiveLevelKey);

// The floor: the five key rows and the value row by the hive's own index, on a connection of its
// own with its statements prepared once, in one read transaction.
void RawSqliteFiveLevelsAndValue(benchmark::State& state) {
    Prepare();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((RegistryFolder() + "/HKLM.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        state.SkipWithError("cannot open the hive");
        return;
    }
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* child = nullptr;
    sqlite3_stmt* value = nullptr;
    sqlite3_prepare_v2(db, "BEGIN", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    sqlite3_prepare_v2(db, "SELECT id, name FROM keys WHERE parent = ?1 AND folded = ?2", -1, &child,
                       nullptr);
    sqlite3_prepare_v2(db, "SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2", -1, &value, nullptr);
    const char* const folded[] = {"SOFTWARE", "PAVBENCH", "LEVEL3", "LEVEL4", "LEVEL5"};
    for (auto _ : state) {
        sqlite3_step(begin);
        sqlite3_reset(begin);
        sqlite3_int64 id = 1;
        for (const char* level : folded) {
            sqlite3_bind_int64(child, 1, id);
            sqlite3_bind_text(child, 2, level, -1, SQLITE_STATIC);
            if (sqlite3_step(child) != SQLITE_ROW) {
                state.SkipWithError("level missing");
                break;
            }
            id = sqlite3_column_int64(child, 0);
            sqlite3_reset(child);
        }
        sqlite3_bind_int64(value, 1, id);
        sqlite3_bind_text(value, 2, "VALUE", -1, SQLITE_STATIC);
        char buffer[64];
        if (sqlite3_step(value) == SQLITE_ROW) {
            std::memcpy(buffer, sqlite3_column_blob(value, 1),
                        static_cast<std::size_t>(sqlite3_column_bytes(value, 1)));
        }
        sqlite3_reset(value);
        sqlite3_step(commit);
        sqlite3_reset(commit);
        benchmark::DoNotOptimize(buffer);
    }
    for (sqlite3_stmt* stmt : {begin, commit, child, value}) {
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
}
BENCHMARK(RawSqliteFiveLevelsAndValue);

void SetValue(benchmark::State& state) {
    RegKey key = PrepareKeyToSet();
    DWORD counter = 0;
    for (auto _ : state) {
        RegSetDword(key.Get(), "Counter", ++counter);
    }
}
BENCHMARK(SetValue);

}  // namespace

BENCHMARK_MAIN();
