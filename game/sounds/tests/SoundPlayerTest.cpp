// The sounds as the sound server plays them: recorded from a private server's null sink.
#include "PrivateSoundServer.h"
#include "Recording.h"
#include "sounds/SoundFolder.h"
#include "sounds/SoundPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr std::size_t Samples(int milliseconds) {
    return static_cast<std::size_t>(PrivateSoundServer::Rate) * static_cast<std::size_t>(milliseconds) / 1000;
}

class SoundPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = new PrivateSoundServer(); }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override { ASSERT_EQ(s_server->problem(), ""); }

    // What the sink played in the `milliseconds` after `play` was called.
    template <class Play>
    static HeardSound HeardAfter(Play play, int milliseconds = 1800) {
        const std::size_t mark = s_server->RecordedSamples();
        play();
        return Hear(s_server->SamplesAfter(mark, Samples(milliseconds)), PrivateSoundServer::Rate);
    }

    static PrivateSoundServer* s_server;
};

PrivateSoundServer* SoundPlayerTest::s_server = nullptr;

struct ExpectedSound {
    GameSound sound;
    const char* name;
    double lengthMs;
    double endPitchHz;  // 0: noise
};

// As sounds.txt describes them; a fading tone's last tenth falls below the level heard.
constexpr ExpectedSound Expected[] = {
    {GameSound::Refusal, "refusal", 200, 156},
    {GameSound::Score, "score", 260, 1047},
    {GameSound::Roll, "roll", 330, 0},
    {GameSound::Quintor, "quintor", 640, 1047},
    {GameSound::GameOver, "game over", 1100, 392},
};

TEST_F(SoundPlayerTest, EachEventSoundsAtOnceAndUnlikeTheOthers) {
    SoundPlayer player(InstalledSoundFolder());
    bool first = true;
    for (const ExpectedSound& expected : Expected) {
        SCOPED_TRACE(expected.name);
        const HeardSound heard = HeardAfter([&] { player.PlaySound(expected.sound); });
        ASSERT_TRUE(heard.heard) << player.LastProblem();
        // The first one loads the library and connects to the server first.
        std::cout << expected.name << ": heard " << heard.startMs << " ms after the call"
                  << (first ? " (the first sound of the player)" : "") << ", " << heard.lengthMs << " ms long, ending at " << heard.endPitchHz << " Hz\n";
        first = false;
        EXPECT_LT(heard.startMs, 500);
        EXPECT_GE(heard.lengthMs, expected.lengthMs - 70);
        EXPECT_LE(heard.lengthMs, expected.lengthMs + 10);
        if (expected.endPitchHz == 0) {
            EXPECT_GT(heard.endPitchHz, 4000);
        } else {
            EXPECT_NEAR(heard.endPitchHz, expected.endPitchHz, expected.endPitchHz * 0.06);
        }
        EXPECT_EQ(player.LastProblem(), "");
    }
}

TEST_F(SoundPlayerTest, NothingSoundsWhileSwitchedOffAndAllAgainWhenOn) {
    SoundPlayer player(InstalledSoundFolder());
    player.Prepare();
    player.SetSwitch(SoundSwitch::Off);
    EXPECT_EQ(player.Switch(), SoundSwitch::Off);
    const HeardSound silence = HeardAfter([&] {
        for (const ExpectedSound& expected : Expected) {
            player.PlaySound(expected.sound);
        }
    });
    EXPECT_FALSE(silence.heard) << "heard " << silence.lengthMs << " ms from " << silence.startMs << " ms";

    player.SetSwitch(SoundSwitch::On);
    const HeardSound roll = HeardAfter([&] { player.PlaySound(GameSound::Roll); }, 800);
    EXPECT_TRUE(roll.heard) << player.LastProblem();
    EXPECT_NEAR(roll.lengthMs, 305, 45);
}

// Waits for the player's thread to have tried the sound asked for.
std::string ProblemOf(const SoundPlayer& player) {
    for (int i = 0; i < 500 && player.LastProblem().empty(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    return player.LastProblem();
}

TEST_F(SoundPlayerTest, ASoundThatCannotPlaySaysWhyAndLeavesSilence) {
    ScratchFolder emptyFolder;
    const struct {
        std::string folder;
        std::string problem;
    } cases[] = {
        {"", "The game's sound folder was not found."},
        {emptyFolder.path().string(), "The sound " + emptyFolder.path().string() + "/score.wav cannot be played: "},
    };
    for (const auto& [folder, problem] : cases) {
        SCOPED_TRACE(folder);
        SoundPlayer player(folder);
        const HeardSound heard = HeardAfter([&] { player.PlaySound(GameSound::Score); }, 600);
        EXPECT_FALSE(heard.heard);
        EXPECT_EQ(ProblemOf(player).substr(0, problem.size()), problem);
    }
}

// Last: the server it stalls comes back, but its connection state is its own.
TEST_F(SoundPlayerTest, AHangingServerHoldsNeitherTheCallsNorTheEnd) {
    s_server->Stall();
    const auto start = std::chrono::steady_clock::now();
    {
        SoundPlayer player(InstalledSoundFolder());
        for (int i = 0; i < 20; ++i) {
            player.PlaySound(GameSound::Roll);
        }
    }
    const auto took = std::chrono::steady_clock::now() - start;
    s_server->Resume();
    // The player's end waits half a second for its thread, then lets it go.
    EXPECT_LT(took, 2s);
}

}  // namespace
