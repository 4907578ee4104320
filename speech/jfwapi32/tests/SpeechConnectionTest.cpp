// The speech connection against a scripted server, which shows what the connection writes before
// it has had a reply: an interrupt's cancel is not waited for, its reply is read in front of the
// next command's, and a connection lost or cut mid-reply is opened once more.
#include "ScriptedSsipPeer.h"
#include "SpeechConnection.h"

#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <future>
#include <string>

using namespace std::chrono_literals;

namespace {

std::string UserName() {
    const passwd* entry = getpwuid(getuid());
    return entry ? entry->pw_name : "";
}

class SpeechConnectionScripted : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer.listening());
        setenv("SPEECHD_ADDRESS", ("unix_socket:" + folder / "s.sock").c_str(), 1);
        setenv("SPEECHD_CMD", "/bin/false", 1);
    }

    // The greeting libspeechd's own connection gave, answered as the server answers it.
    void expectGreeting() {
        ASSERT_TRUE(peer.accept());
        EXPECT_EQ(peer.line(), "SET SELF CLIENT_NAME \"" + UserName() + ":quintor:main\"");
        EXPECT_EQ(peer.line(), "SET SELF SSML_MODE off");
        EXPECT_EQ(peer.line(), "SET SELF PRIORITY MESSAGE");
        peer.send("208 OK CLIENT NAME SET\r\n219 OK SSML MODE SET\r\n202 OK PRIORITY SET\r\n");
    }
    // SPEAK and the text's lines up to the lone dot, with no reply sent for any of them.
    void expectSpeak(const std::string& text) {
        EXPECT_EQ(peer.line(), "SPEAK");
        peer.send("230 OK RECEIVING DATA\r\n");
        EXPECT_EQ(peer.line(), text);
        EXPECT_EQ(peer.line(), ".");
    }
    static constexpr const char* kQueued = "225-1\r\n225 OK MESSAGE QUEUED\r\n";

    void TearDown() override {
        peer.shutDown();
        if (m_call.valid()) {
            m_call.wait();
        }
    }

    // The connection's calls block until the server answers, so they run beside the script.
    void sayLater(const std::string& text, bool interrupt) {
        m_call = std::async(std::launch::async, [=, this] { return connection.say(text, interrupt); });
    }
    void stopLater() {
        m_call = std::async(std::launch::async, [this] { return connection.cancel(); });
    }
    // The outcome of the call running; one that still waits on the server is a failure, and the
    // server is shut, so that the test ends rather than hangs.
    bool outcome() {
        if (m_call.wait_for(5s) != std::future_status::ready) {
            ADD_FAILURE() << "the connection still waits on the server";
            peer.shutDown();
        }
        return m_call.get();
    }
    bool finished() const { return m_call.wait_for(0ms) == std::future_status::ready; }

    // Says a first text, so that a cancel has something to drop.
    void saidFirst() {
        sayLater("first", false);
        expectGreeting();
        expectSpeak("first");
        peer.send(kQueued);
        ASSERT_TRUE(outcome());
    }

    ScratchFolder folder;
    ScriptedSsipPeer peer{folder / "s.sock"};
    SpeechConnection connection{"quintor"};

private:
    std::future<bool> m_call;
};

TEST_F(SpeechConnectionScripted, InterruptSendsTheTextWithoutWaitingForTheCancel) {
    saidFirst();
    sayLater("urgent", true);
    EXPECT_EQ(peer.line(), "CANCEL SELF");
    // Unanswered yet: a connection that waited for the cancel's reply would write nothing more.
    EXPECT_EQ(peer.line(2s), "SPEAK");
    peer.send("213 OK CANCELED\r\n230 OK RECEIVING DATA\r\n");
    EXPECT_EQ(peer.line(), "urgent");
    EXPECT_EQ(peer.line(), ".");
    peer.send(kQueued);
    EXPECT_TRUE(outcome());
}

TEST_F(SpeechConnectionScripted, ALoneStopLeavesItsReplyToTheNextCommand) {
    saidFirst();
    stopLater();
    EXPECT_EQ(peer.line(), "CANCEL SELF");
    EXPECT_TRUE(outcome()) << "the stop waited for its reply";
    stopLater();
    EXPECT_TRUE(outcome()) << "nothing queued: nothing sent, nothing owed";

    // The cancel's reply comes only now, in front of SPEAK's.
    sayLater("second", false);
    EXPECT_EQ(peer.line(), "SPEAK");
    peer.send("213 OK CANCELED\r\n230 OK RECEIVING DATA\r\n");
    EXPECT_EQ(peer.line(), "second");
    EXPECT_EQ(peer.line(), ".");
    peer.send(kQueued);
    EXPECT_TRUE(outcome());
    // Still in step: the next text's replies are its own.
    sayLater("third", false);
    expectSpeak("third");
    peer.send(kQueued);
    EXPECT_TRUE(outcome());
}

TEST_F(SpeechConnectionScripted, ALostConnectionOwesNoCancelReply) {
    saidFirst();
    stopLater();
    EXPECT_EQ(peer.line(), "CANCEL SELF");
    EXPECT_TRUE(outcome());
    peer.hangUp();  // the cancel's reply never comes

    // Counting the old connection's cancel here would take SPEAK's reply for it, and wait on.
    sayLater("after the loss", true);
    expectGreeting();
    expectSpeak("after the loss");
    peer.send(kQueued);
    EXPECT_TRUE(outcome());
}

TEST_F(SpeechConnectionScripted, AReplyCutOffIsALostConnectionTriedOnceMore) {
    sayLater("cut off", false);
    expectGreeting();
    expectSpeak("cut off");
    peer.send("225-1\r\n");
    peer.hangUp();
    expectGreeting();
    expectSpeak("cut off");
    peer.send(kQueued);
    EXPECT_TRUE(outcome());

    testing::internal::CaptureStderr();
    sayLater("cut off twice", false);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0) {
            expectGreeting();
        }
        expectSpeak("cut off twice");
        peer.send("225-2\r\n");
        peer.hangUp();
    }
    EXPECT_FALSE(outcome());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("cannot reach the speech server (the connection was lost)"), std::string::npos)
        << errors;
}

TEST_F(SpeechConnectionScripted, AGreetingNotAnsweredIsNoConnection) {
    testing::internal::CaptureStderr();
    sayLater("unheard", false);
    ASSERT_TRUE(peer.accept());
    EXPECT_EQ(peer.line(), "SET SELF CLIENT_NAME \"" + UserName() + ":quintor:main\"");
    peer.send("208 OK CLIENT NAME SET\r\n");
    peer.hangUp();
    // What connects after that (the check that a server listens, the second try) is cut off too.
    while (!finished() && peer.accept(1s)) {
        peer.hangUp();
    }
    EXPECT_FALSE(outcome());
    EXPECT_FALSE(connection.connected());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("cannot reach the speech server (no answer)"), std::string::npos) << errors;
}

}  // namespace
