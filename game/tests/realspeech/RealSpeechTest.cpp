// The game speaking through the real speech library to a private speech server: the server queues
// exactly the game's texts in the game's order; the game's StopSpeech drops what the server had
// queued, and so does every key pressed; with no server the game plays on and the library says so
// once.
#include "GameFixture.h"
#include "PrivateSpeechServer.h"
#include "StderrCapture.h"
#include "TestProcess.h"
#include "sys/Environment.h"
#include "testsupport/Sandbox.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <thread>

// Readable failures: the text as the server holds it, between bars, and its priority.
static void PrintTo(const PrivateSpeechServer::Queued& queued, std::ostream* out) {
    *out << "|" << queued.text << "| " << queued.priority;
}

namespace {

using namespace std::chrono_literals;
using Queued = PrivateSpeechServer::Queued;

constexpr int kMessagePriority = 2;
// Set in the process that plays the reference game against the recording library.
constexpr const char* kReferenceRun = "QUINTOR_REFERENCE_RUN";
const std::string kStepMark = "-- step --";

// The first roll, one die rolled again, all five rolled again, and the next turn's first roll.
const std::vector<int> kFaces = {1, 2, 3, 4, 6, 5, 2, 3, 4, 5, 6, 3, 3, 3, 3, 3};

// What the server should queue, step by step, read from the recording library's calls: every text
// the game said but the empty ones, for which the library has nothing to send.
using Steps = std::vector<std::vector<std::string>>;

Steps ServerTextsPerStep(const Lines& calls) {
    const std::string say = Say("");  // the game never asks to interrupt
    Steps steps(1);
    for (const std::string& call : calls) {
        if (call == kStepMark) {
            steps.emplace_back();
        } else if (call.starts_with(say) && call.size() > say.size()) {
            steps.back().push_back(call.substr(say.size()));
        }
    }
    return steps;
}

class RealSpeech : public GameFixture {
protected:
    static std::string ServerFolder() { return SandboxPath("speechd"); }

    // Start; a re-roll of die 5 (Down to the last row, Space, Enter); Select All Dice and Enter;
    // Tab to the score list and a scoring of Large straight; the status key. `settle` runs
    // after each step, before a key that would silence what the step said.
    void PlayTurn(const std::function<void()>& settle) {
        ScriptDice(kFaces);
        ASSERT_EQ(Start(), 0);
        settle();
        Keys(Qt::Key_Down, 5);
        Key(Qt::Key_Space);
        Key(Qt::Key_Return);
        settle();
        Key(Qt::Key_A, Qt::ControlModifier);
        settle();
        Key(Qt::Key_Return);
        settle();
        Key(Qt::Key_Tab);
        Key(Qt::Key_Tab);
        settle();
        Keys(Qt::Key_Down, SlotLargeStraight);
        Key(Qt::Key_Return);
        settle();
        Key(Qt::Key_F2);
        settle();
    }

    // Where the turn above leaves the game.
    void ExpectTurnPlayed() {
        EXPECT_EQ(ScoreRows().at(SlotLargeStraight), "Large straight: 40");
        EXPECT_EQ(DiceRows(), Lines(5, "3"));
        EXPECT_EQ(Screen().Model().TurnsScored().value(), 1);
        EXPECT_EQ(Screen().txtStatus.Text(), "Roll number  1");
    }
};

// The expected texts are not written down here: the same turn is played first in a process of its
// own against the recording library, whose calls are what the game said. Between steps the real
// run waits until the server has the step's texts, as a player's pace would allow: the game's
// StopSpeech and every key rightly drop texts not yet handed to the server, which would make the
// queue depend on timing. Empty texts are left out: the library has nothing to send for them.
TEST_F(RealSpeech, ServerQueuesExactlyTheGameTextsInTheGameOrder) {
    if (!EnvironmentValue(kReferenceRun).empty()) {
        const std::string log = EnvironmentValue("QUINTOR_SPEECH_LOG");
        ASSERT_NO_FATAL_FAILURE(PlayTurn([&log] { std::ofstream(log, std::ios::app) << kStepMark << "\n"; }));
        return;
    }
    const Environment reference = {{"LD_LIBRARY_PATH", EnvironmentValue("QUINTOR_RECORDING_DIR")},
                                   {kReferenceRun, "1"}};
    ASSERT_EQ(RunInOwnProcess(CurrentTestName(), reference), 0);
    const Steps steps = ServerTextsPerStep(Spoken());
    std::vector<Queued> expected;
    for (const auto& step : steps) {
        for (const std::string& text : step) {
            expected.push_back({text, kMessagePriority});
        }
    }
    ASSERT_FALSE(expected.empty()) << "the reference run recorded no speech";

    PrivateSpeechServer server(ServerFolder(), 0ms);
    ASSERT_TRUE(server.start());
    server.useFromThisProcess();
    std::size_t step = 0;
    std::size_t sent = 0;
    ASSERT_NO_FATAL_FAILURE(PlayTurn([&] {
        sent += step < steps.size() ? steps[step++].size() : 0;
        server.waitForQueued(sent, 10s);
    }));
    EXPECT_EQ(server.waitForQueued(expected.size(), 10s), expected);
    EXPECT_TRUE(Boxes().empty());
    ExpectTurnPlayed();
}

TEST_F(RealSpeech, StopSpeechDropsWhatTheServerHadQueued) {
    PrivateSpeechServer server(ServerFolder(), 1000ms);
    ASSERT_TRUE(server.start());
    server.useFromThisProcess();
    ScriptDice(kFaces);
    ASSERT_EQ(Start(), 0);
    // The three hints and the roll number: the first is being spoken, three wait in the queue.
    const std::vector<Queued> hints = server.waitForQueued(4, 10s);
    ASSERT_EQ(hints.size(), 4u);
    std::this_thread::sleep_for(200ms);   // the server's voice ignores a cancel right after a say
    Key(Qt::Key_A, Qt::ControlModifier);  // Select All Dice: StopSpeech, then its announcement
    const std::vector<Queued> queued = server.waitForQueued(hints.size() + 1, 10s);
    ASSERT_EQ(queued.size(), hints.size() + 1);
    const std::string announcement = queued.back().text;
    // The server speaks one message at a time, in order: once the announcement has been spoken,
    // anything the stop had left in the queue would have been spoken before it.
    std::vector<std::string> spoken;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while ((spoken.empty() || spoken.back() != announcement) && std::chrono::steady_clock::now() < deadline) {
        spoken = server.waitForSpoken(spoken.size() + 1, 1s);
    }
    EXPECT_EQ(spoken, std::vector<std::string>{announcement});
}

// A key silences the game's current and queued texts before it is handled, as typing silences a
// screen reader: Enter's refusal (said with no StopSpeech of the game's) is heard next, not after
// the score card that F4 had the server speaking.
TEST_F(RealSpeech, AKeyCutsTheGameSpeechShortBeforeItIsHandled) {
    PrivateSpeechServer server(ServerFolder(), 1000ms);
    ASSERT_TRUE(server.start());
    server.useFromThisProcess();
    ScriptDice(kFaces);
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(server.waitForQueued(4, 10s).size(), 4u);  // the three hints and the roll number
    Key(Qt::Key_F4);
    ASSERT_EQ(server.waitForQueued(5, 10s).size(), 5u);
    std::this_thread::sleep_for(200ms);  // the server's voice ignores a cancel right after a say
    Key(Qt::Key_Return);
    const std::string refusal = "You must select one or more dice to roll.  Press the space bar to select a dice.";
    ASSERT_EQ(server.waitForQueued(6, 10s).back().text, refusal);
    std::vector<std::string> spoken;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while ((spoken.empty() || spoken.back() != refusal) && std::chrono::steady_clock::now() < deadline) {
        spoken = server.waitForSpoken(spoken.size() + 1, 1s);
    }
    EXPECT_EQ(spoken, std::vector<std::string>{refusal});
}

TEST_F(RealSpeech, WithoutServerTheGamePlaysOnAndTheLibrarySaysSoOnce) {
    PrivateSpeechServer server(ServerFolder());  // configured, not started
    server.useFromThisProcess();
    StderrCapture errorOutput;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(PlayTurn([] {}));
    const auto took = std::chrono::steady_clock::now() - started;
    ExpectTurnPlayed();
    EXPECT_TRUE(Boxes().empty()) << "the game ignores the speech calls' results";
    // A hang guard, not a speed test: each of the turn's speech calls comes back within the
    // library's bounded wait, a fraction of a second; a call that waited for the missing server
    // would hold the window thread far longer.
    EXPECT_LT(took, 10s);

    // The server comes up in the middle of the game: the next announcement reaches it.
    ASSERT_TRUE(server.start());
    Key(Qt::Key_F2);
    EXPECT_EQ(server.waitForQueued(1, 5s),
              (std::vector<Queued>{{Screen().txtStatus.Text(), kMessagePriority}}));

    const std::string errors = errorOutput.finish();
    const std::string report = "cannot reach the speech server";
    EXPECT_NE(errors.find(report), std::string::npos) << errors;
    EXPECT_EQ(errors.find(report), errors.rfind(report)) << errors;
}

}  // namespace
