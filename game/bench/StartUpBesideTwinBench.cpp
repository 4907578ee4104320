// The game's start-up beside its fair floor: the plain-Qt twin of its main window. Each round
// starts one, then the other, so that a machine that gets slower or faster during the run moves
// both alike. The time is the game's; the counters are the medians of both, for the time to the
// first hint (the twin: to its first turn of the event loop after showing) and for peak memory,
// and the game's over the twin's.
#include "ProgramStart.h"
#include "game/JFW.h"
#include "sys/Environment.h"
#include "testsupport/Samples.h"

#include <forms/Settings.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct Measured {
    std::vector<double> seconds;
    std::vector<double> peakKilobytes;
};

void BM_StartUpBesideThePlainQtTwin(benchmark::State& state) {
    forms::SaveSetting(ReaderSettingApp, ReaderSettingSection, ReaderSettingKey, "JFW");
    struct Program {
        std::string path;
        std::string marker;
        Measured measured;
    };
    Program game{EnvironmentValue("QUINTOR_BENCH_PROGRAM"), "Press F1 for help ", {}};
    Program twin{QUINTOR_PLAIN_TWIN, "shown", {}};
    for (auto _ : state) {
        for (Program* program : {&game, &twin}) {
            const StartedProgram started = StartUntilMarker(program->path, nullptr, program->marker);
            if (started.seconds < 0) {
                state.SkipWithError(("could not start " + program->path).c_str());
                return;
            }
            program->measured.seconds.push_back(started.seconds);
            program->measured.peakKilobytes.push_back(static_cast<double>(started.peakKilobytes));
        }
        state.SetIterationTime(game.measured.seconds.back());
    }
    const double gameSeconds = Median(game.measured.seconds);
    const double twinSeconds = Median(twin.measured.seconds);
    const double gamePeak = Median(game.measured.peakKilobytes);
    const double twinPeak = Median(twin.measured.peakKilobytes);
    state.counters["game_ms"] = gameSeconds * 1e3;
    state.counters["twin_ms"] = twinSeconds * 1e3;
    state.counters["game_per_twin"] = gameSeconds / twinSeconds;
    state.counters["game_peak_mb"] = gamePeak / 1024;
    state.counters["twin_peak_mb"] = twinPeak / 1024;
    state.counters["peak_game_per_twin"] = gamePeak / twinPeak;
}
BENCHMARK(BM_StartUpBesideThePlainQtTwin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(31);

}  // namespace
