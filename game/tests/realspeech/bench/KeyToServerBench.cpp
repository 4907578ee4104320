// From a key press in the game's main window to the arrival of its announcement in a private
// speech server's queue, through the real speech library (offscreen, real dice control). The
// arrival time is the server's own stamp in its log, not the moment this program notices it. F2 is
// also measured beside its floor: the same text handed to the server by libspeechd's spd_say.
#include "PrivateSpeechServer.h"
#include "ServerQueueLog.h"
#include "game/GameScreen.h"
#include "game/Module1.h"
#include "sys/Environment.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/Samples.h"
#include "testsupport/Sandbox.h"

#include <forms/Settings.h>

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <libspeechd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::string ServerFolder() {
    return SandboxPath("speechd");
}

ServerQueueLog& QueueLog() {
    static ServerQueueLog log(ServerFolder() + "/log/speech-dispatcher.log");
    return log;
}

// The game's announcements at start-up: three hints and the roll number.
constexpr std::size_t kStartAnnouncements = 4;

// The main window after start-up with the speech library as the reader, once the server has its
// start-up announcements.
class Running {
public:
    Running() {
        forms::SaveSetting(ReaderSettingApp, ReaderSettingSection, ReaderSettingKey, "JFW");
        const std::size_t before = QueueLog().entries().size();
        const std::size_t started = before + kStartAnnouncements;
        ok = Module1::Main(screen) == 0 && QTest::qWaitForWindowActive(&screen) &&
             QueueLog().waitFor(started, 10s).size() >= started;
        screen.lstDice.SetFocus();
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    ~Running() {
        screen.Model().EndGame();
        screen.Unload();
    }
    GameScreen screen;
    bool ok = false;
};

// The time from pressing `key` to the server's stamp on the one message it makes the game send,
// which must be the status text; negative (after reporting to `state`) when it did not arrive so.
double KeyToServerSeconds(benchmark::State& state, GameScreen& screen, Qt::Key key) {
    const std::size_t before = QueueLog().entries().size();
    const double pressed = ServerQueueLog::now();
    QTest::keyClick(QApplication::focusWidget(), key);
    const auto entries = QueueLog().waitFor(before + 1, 5s);
    if (entries.size() != before + 1 || entries.back().text != screen.txtStatus.Text() ||
        entries.back().seconds == 0) {
        state.SkipWithError("the announcement did not reach the server as said");
        return -1;
    }
    const double latency = ServerQueueLog::stampNotBefore(entries.back(), pressed) - pressed;
    if (latency < 0) {
        state.SkipWithError("the server's stamp is earlier than the key press");
    }
    return latency;
}

// Times `key`, pressed where the focus is after `prepare`.
void TimeKeyToServer(benchmark::State& state, Qt::Key key, const std::function<void(GameScreen&)>& prepare) {
    Running game;
    if (!game.ok) {
        state.SkipWithError("the game did not start speaking to the server");
        return;
    }
    std::vector<double> latencies;
    for (auto _ : state) {
        prepare(game.screen);
        const double latency = KeyToServerSeconds(state, game.screen, key);
        if (latency < 0) {
            return;
        }
        latencies.push_back(latency);
        state.SetIterationTime(latency);
    }
    state.counters["median_ms"] = Median(latencies) * 1e3;
    state.counters["p90_ms"] = Percentile(latencies, 90) * 1e3;
}

// A client of the bench's own at the game's priority, as plain as libspeechd makes one.
class PlainClient {
public:
    PlainClient() {
        char* error = nullptr;
        m_connection = spd_open2("quintor-bench", "floor", nullptr, SPD_MODE_SINGLE, nullptr, 0, &error);
        std::free(error);
    }
    PlainClient(const PlainClient&) = delete;
    PlainClient& operator=(const PlainClient&) = delete;
    ~PlainClient() {
        if (m_connection) {
            spd_close(m_connection);
        }
    }
    // From the call to the server's stamp on the text; negative when it did not arrive.
    double SaySeconds(const std::string& text) {
        const std::size_t before = QueueLog().entries().size();
        const double start = ServerQueueLog::now();
        if (!m_connection || spd_say(m_connection, SPD_MESSAGE, text.c_str()) <= 0) {
            return -1;
        }
        const auto entries = QueueLog().waitFor(before + 1, 5s);
        if (entries.size() != before + 1 || entries.back().text != text) {
            return -1;
        }
        return ServerQueueLog::stampNotBefore(entries.back(), start) - start;
    }

private:
    SPDConnection* m_connection = nullptr;
};

// F2 and spd_say of the same status text, in turn. The time is F2's; the counters are both
// medians and their ratio.
void BM_StatusKeyBesideSpdSay(benchmark::State& state) {
    Running game;
    PlainClient plain;
    if (!game.ok) {
        state.SkipWithError("the game did not start speaking to the server");
        return;
    }
    SamplesBesideFloor times("f2", "spd_say");
    for (auto _ : state) {
        const double pressed = KeyToServerSeconds(state, game.screen, Qt::Key_F2);
        const double said = plain.SaySeconds(game.screen.txtStatus.Text());
        if (pressed < 0 || said < 0) {
            state.SkipWithError("a text did not reach the server");
            return;
        }
        times.Add(pressed, said);
        state.SetIterationTime(pressed);
    }
    times.Report(state.counters, SamplesBesideFloor::Unit::Milliseconds);
}
BENCHMARK(BM_StatusKeyBesideSpdSay)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// F2: StopSpeech, then the status text.
void BM_StatusKeyToServer(benchmark::State& state) {
    TimeKeyToServer(state, Qt::Key_F2, [](GameScreen&) {});
}
BENCHMARK(BM_StatusKeyToServer)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// Enter in the dice list with one die checked: the roll, then the new roll number (the current
// row's text that follows is empty, and nothing is sent for it).
void BM_RollKeyToServer(benchmark::State& state) {
    TimeKeyToServer(state, Qt::Key_Return, [](GameScreen& screen) {
        screen.Game().RollNumber = 1;
        screen.lstDice.SetSelected(0, true);
    });
}
BENCHMARK(BM_RollKeyToServer)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::create_directories(EnvironmentValue("PAV_REGISTRY"));
    QApplication app(argc, argv);
    if (RunQuietly({BinPath("regsvr"), "/s", BinPath("pavdice.so")}) != 0) {
        return 1;
    }
    PrivateSpeechServer server(ServerFolder(), 0ms);
    if (!server.start()) {
        return 1;
    }
    server.useFromThisProcess();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
