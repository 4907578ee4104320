// The screen-reader library as the game uses it, against a private speech server. The library
// keeps one connection per process, so the tests below run in order as one story: no server,
// then a server, then its loss and return.
#include "PrivateSpeechServer.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

using SayFn = int(const char*, int);
using StopFn = int();

struct Library {
    void* handle = nullptr;
    SayFn* say = nullptr;
    StopFn* stop = nullptr;
};

const Library& library() {
    static const Library lib = [] {
        Library l;
        const std::string path = std::string(std::getenv("PAV_BIN_DIR")) + "/JFWAPI32.so";
        l.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (l.handle) {
            l.say = reinterpret_cast<SayFn*>(dlsym(l.handle, "JFWSayString"));
            l.stop = reinterpret_cast<StopFn*>(dlsym(l.handle, "JFWStopSpeech"));
        }
        return l;
    }();
    return lib;
}

PrivateSpeechServer& server() {
    static PrivateSpeechServer instance(SandboxPath("speechd"), 400ms);
    return instance;
}

class JfwApi : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(library().say, nullptr) << dlerror();
        ASSERT_NE(library().stop, nullptr);
        server().useFromThisProcess();
    }
    static int say(const std::string& text, bool interrupt = false) {
        return library().say(text.c_str(), interrupt ? 1 : 0);
    }
    static int stop() { return library().stop(); }
};

bool contains(const std::vector<std::string>& items, const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

TEST_F(JfwApi, WithoutServerCallsFailWithinBoundAndSayItOnce) {
    testing::internal::CaptureStderr();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(say("nobody hears this"), 0);
    EXPECT_EQ(stop(), 0);
    EXPECT_EQ(say("nor this"), 0);
    // A hang guard, not a speed test: each failing call is bounded by the library's own wait.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("cannot reach the speech server"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("cannot reach"), errors.rfind("cannot reach")) << errors;
}

TEST_F(JfwApi, ServerThatAppearsLaterIsUsed) {
    ASSERT_TRUE(server().start());
    EXPECT_EQ(say("first"), 1);
    EXPECT_EQ(server().waitForSpoken(1, 5s), std::vector<std::string>{"first"});
}

TEST_F(JfwApi, TextsReachTheServerUnchangedInOrderAtMessagePriority) {
    const std::vector<std::string> texts = {
        "Roll number 2 ",
        ".",
        "..",
        ".leading",
        "line one\r\n.\r\nline two",
        "a\r\n..\r\nb",
        "ends with\r\n.",
        "lf only\n.\nstays",
        "Stra\xc3\x9f"
        "e \xc3\xa9 \xc3\xbc",
        "It's $HOME `id` \"quoted\"",
        "Your dice  ",
    };
    constexpr int kMessagePriority = 2;
    const std::size_t before = server().queued().size();
    for (const auto& text : texts) {
        EXPECT_EQ(say(text), 1);
    }
    EXPECT_EQ(say(""), 1);  // nothing to speak, and nothing is sent
    auto queued = server().waitForQueued(before + texts.size(), 10s);
    queued.erase(queued.begin(), queued.begin() + static_cast<std::ptrdiff_t>(before));
    std::vector<PrivateSpeechServer::Queued> expected;
    for (const auto& text : texts) {
        expected.push_back({text, kMessagePriority});
    }
    EXPECT_EQ(queued, expected);
}

TEST_F(JfwApi, EachTextIsSpokenInTurn) {
    const std::vector<std::string> texts = {"Your dice ", "Roll number 1 ", "Score "};
    for (const auto& text : texts) {
        say(text);
    }
    std::vector<std::string> spoken;
    for (int i = 0; i < 1000 && (spoken.empty() || spoken.back() != texts.back()); ++i) {
        std::this_thread::sleep_for(10ms);
        spoken = server().spoken();
    }
    ASSERT_GE(spoken.size(), texts.size());
    EXPECT_EQ(std::vector<std::string>(spoken.end() - 3, spoken.end()), texts);
}

TEST_F(JfwApi, StopDropsWhatWasQueued) {
    for (const char* text : {"queued one", "queued two", "queued three"}) {
        say(text);
    }
    std::this_thread::sleep_for(200ms);  // the server ignores a cancel that follows a say at once
    EXPECT_EQ(stop(), 1);
    EXPECT_EQ(say("after stop"), 1);
    const auto spoken = server().waitForSpoken(server().spoken().size() + 1, 5s);
    EXPECT_TRUE(contains(spoken, "after stop"));
    EXPECT_FALSE(contains(spoken, "queued two"));
    EXPECT_FALSE(contains(spoken, "queued three"));
}

TEST_F(JfwApi, InterruptDropsWhatWasQueued) {
    say("pending one");
    say("pending two");
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(say("urgent", true), 1);
    const auto spoken = server().waitForSpoken(server().spoken().size() + 1, 5s);
    EXPECT_TRUE(contains(spoken, "urgent"));
    EXPECT_FALSE(contains(spoken, "pending two"));
}

// How many lines of the server's log hold `marker`.
std::size_t serverLogLinesWith(const std::string& marker) {
    std::ifstream log(server().logPath());
    std::size_t count = 0;
    for (std::string line; std::getline(log, line);) {
        count += line.find(marker) != std::string::npos ? 1 : 0;
    }
    return count;
}

// How many cancels of its clients the server received.
std::size_t cancelsReceived() {
    return serverLogLinesWith("Cancel received from fd");
}

// Says `text` and waits until the server has it, and so everything the library sent before it.
void sayAndWaitUntilQueued(const std::string& text, bool interrupt = false) {
    const std::size_t before = server().queued().size();
    library().say(text.c_str(), interrupt ? 1 : 0);
    const auto queued = server().waitForQueued(before + 1, 10s);
    ASSERT_GT(queued.size(), before);
    ASSERT_EQ(queued.back().text, text);
}

TEST_F(JfwApi, StopSendsACancelOnlyWhileATextCanBeQueued) {
    sayAndWaitUntilQueued("to be stopped");
    const std::size_t before = cancelsReceived();
    EXPECT_EQ(stop(), 1);
    EXPECT_EQ(stop(), 1);
    EXPECT_EQ(stop(), 1);
    sayAndWaitUntilQueued("said after three stops");
    EXPECT_EQ(cancelsReceived(), before + 1) << "the second and third stop had nothing to drop";
    EXPECT_EQ(stop(), 1);
    sayAndWaitUntilQueued("an interrupt right after a stop", true);
    EXPECT_EQ(cancelsReceived(), before + 2) << "the interrupt had nothing to drop";
    sayAndWaitUntilQueued("an interrupt after a text", true);
    EXPECT_EQ(cancelsReceived(), before + 3);
}

// How many times a client introduced itself to the server: once on each connection.
std::size_t connectionsMade() {
    return serverLogLinesWith("DATA:|SET SELF CLIENT_NAME");
}

// Each stop's reply is read only with the next text's: were the replies taken out of step, a text
// would get a cancel's reply for its own, and the library would open a new connection to say it.
TEST_F(JfwApi, StopThenSayStaysInStepOverManyRounds) {
    constexpr int kRounds = 8;
    const std::size_t connections = connectionsMade();
    const std::size_t cancels = cancelsReceived();
    for (int round = 0; round < kRounds; ++round) {
        sayAndWaitUntilQueued("stopped " + std::to_string(round));
        std::this_thread::sleep_for(200ms);  // the server ignores a cancel that follows a say at once
        EXPECT_EQ(stop(), 1);
        sayAndWaitUntilQueued("kept " + std::to_string(round));
    }
    const std::string last = "kept " + std::to_string(kRounds - 1);
    std::vector<std::string> spoken;
    for (int i = 0; i < 500 && !contains(spoken, last); ++i) {
        std::this_thread::sleep_for(10ms);
        spoken = server().spoken();
    }
    EXPECT_TRUE(contains(spoken, last));
    for (int round = 0; round < kRounds; ++round) {
        EXPECT_FALSE(contains(spoken, "stopped " + std::to_string(round))) << round;
    }
    EXPECT_EQ(cancelsReceived(), cancels + kRounds);
    EXPECT_EQ(connectionsMade(), connections) << "a text was said again on a new connection";
}

TEST_F(JfwApi, StalledServerNeverBlocksTheCaller) {
    // The story's last text may still be playing, and end after the pause: ours are found by
    // their first text, not by their place at the end.
    const std::size_t before = server().spoken().size();
    server().pause();
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        say("while stalled " + std::to_string(i));
    }
    const auto took = std::chrono::steady_clock::now() - started;
    std::this_thread::sleep_for(3s);  // a caller that waited on the server would still be waiting
    server().resume();
    EXPECT_LT(took, 2s);
    std::vector<std::string> ours;
    for (std::size_t extra = 0; extra < 2 && ours.size() < 10; ++extra) {
        const auto spoken = server().waitForSpoken(before + 10 + extra, 15s);
        const auto first =
            std::find(spoken.begin() + static_cast<std::ptrdiff_t>(std::min(before, spoken.size())),
                      spoken.end(), "while stalled 0");
        ours.assign(first, spoken.end());
    }
    ASSERT_EQ(ours.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ours[static_cast<std::size_t>(i)], "while stalled " + std::to_string(i));
    }
}

TEST_F(JfwApi, SpeechResumesAfterTheServerRestarts) {
    server().stop();
    say("into the void");  // must not kill the process with SIGPIPE
    ASSERT_TRUE(server().start());
    bool queued = false;
    for (int attempt = 0; attempt < 3 && !queued; ++attempt) {
        const std::size_t before = server().queued().size();
        say("back again");
        const auto at = server().waitForQueued(before + 1, 10s);
        queued = at.size() > before && at.back().text == "back again";
    }
    EXPECT_TRUE(queued);
}

}  // namespace
