// Reading the description appended to a 100 MB executable, beside `cat` of the same file: the
// reader seeks to the trailer and reads only the description, so it should cost far less than
// reading the whole file once.
#include "testsupport/ProgramRun.h"
#include "testsupport/Sandbox.h"
#include "uninstall/UninstallDescription.h"
#include "uninstdesc/DescriptionWriter.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <stdexcept>

namespace {

constexpr std::size_t ExecutableSize = 100u << 20;

// One 100 MB "executable" with a 500-file description, made once for all runs.
const std::string& LargeUninstaller() {
    static ScratchFolder folder;
    static const std::string path = [] {
        UninstallDescriptionText text{"Accessible Quintor", "/opt/q/lib/quintor", "/opt/q/share/quintor", {}};
        for (int i = 0; i < 500; ++i) {
            text.files.push_back("/opt/q/lib/quintor/module" + std::to_string(i) + ".so");
        }
        std::string failure;
        const std::string appended = EncodeUninstallDescription(text, ExecutableSize, failure);
        const std::string file = (folder.path() / "quintor-uninstall").string();
        std::ofstream out(file, std::ios::binary);
        const std::string block(1 << 20, '\x90');
        for (std::size_t i = 0; i < ExecutableSize / block.size(); ++i) {
            out << block;
        }
        out << appended;
        if (!out) {
            throw std::runtime_error("cannot write " + file);
        }
        return file;
    }();
    return path;
}

void BM_ReadUninstallDescription(benchmark::State& state) {
    const std::string& file = LargeUninstaller();
    std::vector<std::string> lines;
    for (auto _ : state) {
        ReadUninstallDescription(file, lines);
        benchmark::DoNotOptimize(lines.data());
    }
    if (lines.size() != 503) {
        state.SkipWithError("the description was not read back");
    }
}
BENCHMARK(BM_ReadUninstallDescription)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatWholeFile(benchmark::State& state) {
    const std::string& file = LargeUninstaller();
    for (auto _ : state) {
        if (RunQuietly({"cat", file}) != 0) {
            state.SkipWithError("cat failed");
        }
    }
}
BENCHMARK(BM_CatWholeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
