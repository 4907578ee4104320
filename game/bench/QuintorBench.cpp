// Speed of the game's commands on the real main window (offscreen, recording speech back end):
// Enter in the dice list with five dice selected, one scoring, and start-up from process start
// to the first spoken hint beside a bare Qt Widgets window's start-up and the same window's with
// one line of text.
#include "ProgramStart.h"
#include "game/GameScreen.h"
#include "game/Module1.h"
#include "sys/Environment.h"
#include "testsupport/BenchRegistry.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/Samples.h"

#include <forms/Settings.h>

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// The main window after start-up, with the stored reader set to the recording JAWS library.
class Running {
public:
    Running() {
        forms::SaveSetting(ReaderSettingApp, ReaderSettingSection, ReaderSettingKey, "JFW");
        Module1::Main(screen);
        screen.lstDice.SetFocus();
    }
    ~Running() {
        screen.Model().EndGame();
        screen.Unload();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    GameScreen screen;
};

void BM_EnterRollsFiveSelectedDice(benchmark::State& state) {
    Running game;
    for (auto _ : state) {
        state.PauseTiming();
        game.screen.Game().RollNumber = 1;
        for (int i = 0; i < 5; ++i) {
            game.screen.lstDice.SetSelected(i, true);
        }
        state.ResumeTiming();
        game.Key(Qt::Key_Return);
    }
}
BENCHMARK(BM_EnterRollsFiveSelectedDice)->Unit(benchmark::kMicrosecond);

void BM_ScoringOneCategory(benchmark::State& state) {
    Running game;
    for (auto _ : state) {
        state.PauseTiming();
        game.screen.Model().NewGame();  // Chance open, and never the game's last scoring
        game.screen.lstScore.SetFocus();
        game.screen.lstScore.SetListIndex(SlotChance);
        state.ResumeTiming();
        game.Key(Qt::Key_Return);  // score, rebuild, roll five dice, announce
    }
}
BENCHMARK(BM_ScoringOneCategory)->Unit(benchmark::kMicrosecond);

struct StartingProgram {
    std::string path;
    const char* argument;
    std::string marker;
    std::vector<double> seconds;
};

// The game beside its yardsticks, one start of each in turn, so that a machine that gets slower
// or faster during the run moves all three alike. The time is the game's; the counters are the
// medians in milliseconds and the game's median over each yardstick's.
void BM_StartUpToFirstHintBesideBareWindows(benchmark::State& state) {
    forms::SaveSetting(ReaderSettingApp, ReaderSettingSection, ReaderSettingKey, "JFW");
    const std::string bare = EnvironmentValue("QUINTOR_BARE_WINDOW");
    StartingProgram game{EnvironmentValue("QUINTOR_BENCH_PROGRAM"), nullptr, "Press F1 for help ", {}};
    StartingProgram window{bare, nullptr, "shown", {}};
    StartingProgram withText{bare, "--with-text", "shown", {}};
    for (auto _ : state) {
        for (StartingProgram* program : {&game, &window, &withText}) {
            const double seconds = StartUpSeconds(program->path, program->argument, program->marker);
            if (seconds < 0) {
                state.SkipWithError(("could not start " + program->path).c_str());
                return;
            }
            program->seconds.push_back(seconds);
        }
        state.SetIterationTime(game.seconds.back());
    }
    const double gameMedian = Median(game.seconds);
    state.counters["game_ms"] = gameMedian * 1e3;
    state.counters["bare_window_ms"] = Median(window.seconds) * 1e3;
    state.counters["text_window_ms"] = Median(withText.seconds) * 1e3;
    state.counters["game_per_bare"] = gameMedian / Median(window.seconds);
    state.counters["game_per_text"] = gameMedian / Median(withText.seconds);
}
BENCHMARK(BM_StartUpToFirstHintBesideBareWindows)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// A registry folder beside this benchmark's own, set up as a player's is (the dice control
// registered, the stored reader) with `fillerKeys` more keys in HKEY_LOCAL_MACHINE, made once by
// the programs of the build and closed, as a player's is when the game starts; empty when it
// could not be made.
std::string PreparedRegistry(const std::string& name, int fillerKeys) {
    const std::string folder = EnvironmentValue("PAV_REGISTRY") + "-" + name;
    if (std::filesystem::exists(folder + "/HKLM.db")) {
        return folder;
    }
    const std::vector<std::string> on{"PAV_REGISTRY=" + folder};
    const std::string reader = "HKCU\\" + forms::SettingsKeyPath(ReaderSettingApp, ReaderSettingSection);
    if (RunQuietly({BinPath("regsvr"), "/s", BinPath("pavdice.so")}, on) != 0 ||
        RunQuietly({BinPath("reg"), "add", reader, "/v", ReaderSettingKey, "/d", "JFW", "/f"}, on) != 0 ||
        !ImportNumberedKeys(folder, "Software\\Filler", fillerKeys)) {
        std::filesystem::remove_all(folder);
        return "";
    }
    return folder;
}

// The game's start-up with a machine hive of 100,000 more keys beside the same start-up with a
// small one, in turn. The time is the large hive's; the counters are both medians in
// milliseconds and their ratio.
void BM_StartUpWithALargeMachineHive(benchmark::State& state) {
    const std::string own = EnvironmentValue("PAV_REGISTRY");
    const std::string large = PreparedRegistry("large-hive", 100000);
    const std::string small = PreparedRegistry("small-hive", 0);
    if (large.empty() || small.empty()) {
        state.SkipWithError("could not make the registries");
        return;
    }
    StartingProgram withLarge{EnvironmentValue("QUINTOR_BENCH_PROGRAM"), nullptr, "Press F1 for help ", {}};
    StartingProgram withSmall = withLarge;
    for (auto _ : state) {
        for (auto [program, registry] : {std::pair{&withLarge, large}, std::pair{&withSmall, small}}) {
            setenv("PAV_REGISTRY", registry.c_str(), 1);
            const double seconds = StartUpSeconds(program->path, program->argument, program->marker);
            setenv("PAV_REGISTRY", own.c_str(), 1);
            if (seconds < 0) {
                state.SkipWithError(("could not start " + program->path).c_str());
                return;
            }
            program->seconds.push_back(seconds);
        }
        state.SetIterationTime(withLarge.seconds.back());
    }
    state.counters["large_hive_ms"] = Median(withLarge.seconds) * 1e3;
    state.counters["small_hive_ms"] = Median(withSmall.seconds) * 1e3;
    state.counters["large_per_small"] = Median(withLarge.seconds) / Median(withSmall.seconds);
}
BENCHMARK(BM_StartUpWithALargeMachineHive)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    // The library path is read at process start, so the run goes on in a fresh image of itself
    // that finds the recording speech library first.
    if (EnvironmentValue("QUINTOR_BENCH_CONFIGURED").empty()) {
        setenv("QUINTOR_BENCH_CONFIGURED", "1", 1);
        setenv("QUINTOR_RECORDING_DIR", QUINTOR_RECORDING_DIR, 1);
        setenv("PAV_BIN_DIR", PAV_BIN_DIR, 1);
        setenv("QUINTOR_BENCH_PROGRAM", QUINTOR_BENCH_PROGRAM, 1);
        setenv("QUINTOR_BARE_WINDOW", QUINTOR_BARE_WINDOW, 1);
        setenv("LD_LIBRARY_PATH", QUINTOR_RECORDING_DIR, 1);
        setenv("QUINTOR_SPEECH_LOG", LogPath().c_str(), 1);
        execv("/proc/self/exe", argv);
        return 127;
    }
    std::filesystem::create_directories(EnvironmentValue("PAV_REGISTRY"));
    QApplication app(argc, argv);
    if (RunQuietly({BinPath("regsvr"), "/s", BinPath("pavdice.so")}) != 0) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
