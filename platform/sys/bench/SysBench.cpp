// Costs of the sys calls that callers make in loops: searching a folder, finding a resource,
// looking up an entry point, drawing random numbers.
#include "sys/Crt.h"
#include "sys/Files.h"
#include "sys/Module.h"
#include "sys/Resources.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace {

std::string FolderOfFiles() {
    static const std::string folder = [] {
        // Inside the benchmark's own Windows folder, which the build tree holds.
        const std::string path = WindowsFolder() + "/bench-files";
        std::filesystem::create_directories(path);
        for (int i = 0; i < 200; ++i) {
            std::ofstream(path + "/file" + std::to_string(i) + (i % 2 == 0 ? ".dll" : ".txt")) << i;
        }
        return path;
    }();
    return folder;
}

void FindFirstFileWildcard(benchmark::State& state) {
    const std::string pattern = FolderOfFiles() + "/*.dll";
    for (auto _ : state) {
        WIN32_FIND_DATA data;
        HANDLE find = FindFirstFile(pattern, &data);
        int found = 0;
        while (find != INVALID_HANDLE_VALUE && FindNextFile(find, &data)) {
            ++found;
        }
        FindClose(find);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(FindFirstFileWildcard);

void FindFirstFileExact(benchmark::State& state) {
    const std::string path = FolderOfFiles() + "/file7.txt";
    for (auto _ : state) {
        WIN32_FIND_DATA data;
        HANDLE find = FindFirstFile(path, &data);
        FindClose(find);
        benchmark::DoNotOptimize(data.size);
    }
}
BENCHMARK(FindFirstFileExact);

void FindResourceInProgram(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindResource(nullptr, ResourceType::String, 8));
    }
}
BENCHMARK(FindResourceInProgram);

void GetProcAddressOfLoadedModule(benchmark::State& state) {
    HMODULE module = LoadLibrary("pavsys");
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetProcAddress(module, "GetTickCount"));
    }
    FreeLibrary(module);
}
BENCHMARK(GetProcAddressOfLoadedModule);

void Rand(benchmark::State& state) {
    crt::srand(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(crt::rand());
    }
}
BENCHMARK(Rand);

}  // namespace

BENCHMARK_MAIN();
