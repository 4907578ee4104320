// The game's start-up beside its fair floors: the plain-Qt twin of its main window, and the same
// twin reading the two hives through SQLite first. All three are timed to the same moment, the
// first frame whose pixels show the whole first screen, dice included, as the preloaded probe
// sees it; offscreen or on a private X server with no window manager, on every processor or on
// two. Each round starts one of each in turn, so that a machine that gets slower or faster during
// the run moves all alike. The time is the game's; the counters are the medians of each program's
// time and peak resident memory, the game's over each floor's, and the spread of the rounds'
// own ratios (their 10th and 90th percentiles).
#include "ProgramStart.h"
#include "game/JFW.h"
#include "sys/Environment.h"
#include "testsupport/Samples.h"
#include "testsupport/TestDisplay.h"

#include <forms/Settings.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

enum class Screen { Offscreen, X };
enum class Processors { All, Two };

struct Program {
    std::string name;
    std::string path;
    const char* argument;
    std::vector<double> seconds;
    std::vector<double> peakKilobytes;
};

// The rounds' own ratios of `game` over `floor`, so that the spread shows how far one round's
// figure can be trusted.
std::vector<double> RoundRatios(const std::vector<double>& game, const std::vector<double>& floor) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < game.size() && i < floor.size(); ++i) {
        ratios.push_back(game[i] / floor[i]);
    }
    return ratios;
}

template <class Counters>
void ReportBeside(Counters& counters, const Program& game, const Program& floor) {
    const std::string per = "game_per_" + floor.name;
    counters[per] = Median(game.seconds) / Median(floor.seconds);
    const std::vector<double> times = RoundRatios(game.seconds, floor.seconds);
    counters[per + "_p10"] = Percentile(times, 10);
    counters[per + "_p90"] = Percentile(times, 90);
    const std::string peakPer = "peak_" + per;
    counters[peakPer] = Median(game.peakKilobytes) / Median(floor.peakKilobytes);
    const std::vector<double> peaks = RoundRatios(game.peakKilobytes, floor.peakKilobytes);
    counters[peakPer + "_p10"] = Percentile(peaks, 10);
    counters[peakPer + "_p90"] = Percentile(peaks, 90);
}

// Where the programs show their windows and run, with the probe preloaded into each.
ChildSetting SettingFor(Screen screen, Processors processors, const TestDisplay* display) {
    ChildSetting setting;
    setting.environment.emplace_back("LD_PRELOAD", QUINTOR_FIRST_FRAME_PROBE);
    if (screen == Screen::X) {
        setting.environment.emplace_back("QT_QPA_PLATFORM", "xcb");
        setting.environment.emplace_back("DISPLAY", display->Name());
    } else {
        setting.environment.emplace_back("QT_QPA_PLATFORM", "offscreen");
    }
    if (processors == Processors::Two) {
        setting.cpus = {0, 1};
    }
    return setting;
}

void BM_StartUpToFirstFrameBesideTwins(benchmark::State& state) {
    const auto screen = static_cast<Screen>(state.range(0));
    const auto processors = static_cast<Processors>(state.range(1));
    std::unique_ptr<TestDisplay> display;
    if (screen == Screen::X) {
        display = std::make_unique<TestDisplay>();
        if (!display->Started()) {
            state.SkipWithError("could not start Xvfb");
            return;
        }
    }
    forms::SaveSetting(ReaderSettingApp, ReaderSettingSection, ReaderSettingKey, "JFW");
    const ChildSetting setting = SettingFor(screen, processors, display.get());
    Program game{"game", EnvironmentValue("QUINTOR_BENCH_PROGRAM"), nullptr, {}, {}};
    Program twin{"twin", QUINTOR_PLAIN_TWIN, nullptr, {}, {}};
    Program sqliteTwin{"sqlite_twin", QUINTOR_PLAIN_TWIN, "--with-sqlite", {}, {}};
    for (auto _ : state) {
        for (Program* program : {&game, &twin, &sqliteTwin}) {
            const StartedProgram started = StartUntilMarker(program->path, program->argument, "frame", setting);
            if (started.seconds < 0) {
                state.SkipWithError(("could not start " + program->path).c_str());
                return;
            }
            program->seconds.push_back(started.seconds);
            program->peakKilobytes.push_back(static_cast<double>(started.peakKilobytes));
        }
        state.SetIterationTime(game.seconds.back());
    }
    for (const Program* program : {&game, &twin, &sqliteTwin}) {
        state.counters[program->name + "_ms"] = Median(program->seconds) * 1e3;
        state.counters[program->name + "_peak_mb"] = Median(program->peakKilobytes) / 1024;
    }
    ReportBeside(state.counters, game, twin);
    ReportBeside(state.counters, game, sqliteTwin);
}
BENCHMARK(BM_StartUpToFirstFrameBesideTwins)
    ->ArgNames({"x_server", "two_cpus"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);

}  // namespace
