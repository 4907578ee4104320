// Removing an install of 10,000 files in 200 folders, beside `rm` of the same list. The engine
// also tests each file after deleting it and removes the 200 emptied folders, which rm does not.
#include "BenchFolder.h"
#include "uninstall/RemovalEngine.h"

#include <benchmark/benchmark.h>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr int Folders = 200;
constexpr int FilesPerFolder = 50;

class SilentWindow : public RemovalWindow {
public:
    void ShowRemovingState(const std::string&) override {}
    void HideLabel() override {}
    void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
    void CloseWindow() override {}
};

// Creates the install and returns its description lines (name, bases, then the files).
std::vector<std::string> MakeInstall(const fs::path& base) {
    std::vector<std::string> lines = {"Bench Program", base.string(), (base / "share").string()};
    for (int f = 0; f < Folders; ++f) {
        const fs::path folder = base / ("folder" + std::to_string(f));
        fs::create_directories(folder);
        for (int i = 0; i < FilesPerFolder; ++i) {
            const fs::path file = folder / ("file" + std::to_string(i) + ".dat");
            std::ofstream(file) << "x";
            lines.push_back(file.string());
        }
    }
    return lines;
}

void BM_RemovalEngine(benchmark::State& state) {
    BenchFolder folder;
    SilentWindow window;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> lines = MakeInstall(folder.path() / "install");
        std::string first = lines[1];
        std::string second = lines[2];
        RemovalEngine engine(window, [](DWORD) {});
        state.ResumeTiming();
        if (engine.Run({lines, lines[0], first, second}) != RemovalOutcome::Removed) {
            state.SkipWithError("not everything was removed");
        }
    }
}
BENCHMARK(BM_RemovalEngine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_RmSameList(benchmark::State& state) {
    BenchFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> lines = MakeInstall(folder.path() / "install");
        std::vector<std::string> command = {"rm", "-f", "--"};
        command.insert(command.end(), lines.begin() + 3, lines.end());
        state.ResumeTiming();
        if (RunQuietly(command) != 0) {
            state.SkipWithError("rm failed");
        }
        state.PauseTiming();
        fs::remove_all(folder.path() / "install");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RmSameList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
