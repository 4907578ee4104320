// Removing an install of 10,000 files in 100 folders, beside `rm -rf` of the same tree: both
// delete every file and every folder. The two run in turn within each round, so that both see
// the same machine; the counters give each one's median and the ratio of the medians.
#include "testsupport/ProgramRun.h"
#include "testsupport/Samples.h"
#include "testsupport/Sandbox.h"
#include "uninstall/RemovalEngine.h"

#include <benchmark/benchmark.h>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr int Folders = 100;
constexpr int FilesPerFolder = 100;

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

void BM_RemovalAgainstRmRf(benchmark::State& state) {
    ScratchFolder folder;
    SilentWindow window;
    const fs::path install = folder.path() / "install";
    std::vector<double> engineTimes;
    std::vector<double> rmTimes;
    for (auto _ : state) {
        std::vector<std::string> lines = MakeInstall(install);
        std::string first = lines[1];
        std::string second = lines[2];
        RemovalEngine engine(window, [](DWORD) {});
        RemovalOutcome outcome = RemovalOutcome::NotAllRemoved;
        const double engineTime = 1e3 * SecondsOf([&] {
                                      outcome = engine.Run({lines, lines[0], first, second});
                                  });
        if (outcome != RemovalOutcome::Removed || fs::exists(install)) {
            state.SkipWithError("not everything was removed");
            return;
        }
        MakeInstall(install);
        const double rmTime = 1e3 * SecondsToRun({"rm", "-rf", "--", install.string()});
        if (rmTime < 0 || fs::exists(install)) {
            state.SkipWithError("rm -rf failed");
            return;
        }
        engineTimes.push_back(engineTime);
        rmTimes.push_back(rmTime);
        state.SetIterationTime((engineTime + rmTime) / 1000.0);
    }
    state.counters["engine_ms"] = Median(engineTimes);
    state.counters["rm_rf_ms"] = Median(rmTimes);
    state.counters["ratio"] = Median(engineTimes) / Median(rmTimes);
}
BENCHMARK(BM_RemovalAgainstRmRf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
