// The speech protocol's socket against a scripted server: replies taken apart line by line as the
// server may send them, a server that goes away, and both kinds of address.
#include "ScriptedSsipPeer.h"
#include "SsipSocket.h"

#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

struct Connected {
    ScratchFolder folder;
    ScriptedSsipPeer peer{folder / "s.sock"};
    SsipSocket socket;

    Connected() {
        std::string error;
        EXPECT_TRUE(socket.connectUnix(folder / "s.sock", error)) << error;
        EXPECT_TRUE(peer.accept());
    }
};

struct ReplyCase {
    const char* name;
    std::string sent;
    bool hangUp;               // the server closes after sending
    std::vector<int> replies;  // what each readReply() gives, in turn
};

class RepliesAsSent : public testing::TestWithParam<ReplyCase> {};

TEST_P(RepliesAsSent, AreTakenOneAtATime) {
    const ReplyCase& c = GetParam();
    Connected link;
    link.peer.send(c.sent);
    if (c.hangUp) {
        link.peer.hangUp();
    }
    std::vector<int> replies;
    for (std::size_t i = 0; i < c.replies.size(); ++i) {
        replies.push_back(link.socket.readReply());
    }
    EXPECT_EQ(replies, c.replies);
}

INSTANTIATE_TEST_SUITE_P(
    Server, RepliesAsSent,
    testing::Values(
        ReplyCase{"OneLine", "208 OK CLIENT NAME SET\r\n", false, {208}},
        ReplyCase{"SeveralLines", "225-1\r\n225 OK MESSAGE QUEUED\r\n", false, {225}},
        ReplyCase{"ManyLines", "249-a\r\n249-b-c\r\n249-\r\n249 OK\r\n", false, {249}},
        ReplyCase{"TwoInOneWrite", "213 OK CANCELED\r\n230 OK RECEIVING DATA\r\n", false, {213, 230}},
        ReplyCase{"ManyInOneWrite", "213 OK\r\n225-7\r\n225 OK\r\n230 OK\r\n", false, {213, 225, 230}},
        ReplyCase{"BareNewlines", "202 OK\n225-2\n225 OK\n", false, {202, 225}},
        ReplyCase{"ClosedAfterAReply", "213 OK CANCELED\r\n", true, {213, 0, 0}},
        ReplyCase{"ClosedBetweenItsLines", "225-1\r\n", true, {0}},
        ReplyCase{"ClosedInsideALine", "22", true, {0}},
        ReplyCase{"NoCode", "hello there\r\n", false, {0}},
        ReplyCase{"CodeAlone", "230\r\n", false, {0}},
        ReplyCase{"CodeWithoutBlank", "230OK\r\n", false, {0}},
        ReplyCase{"LetterInCode", "2x0 OK\r\n", false, {0}},
        // Not closed: a line with no end must be given up, not waited on for ever.
        ReplyCase{"EndlessLine", std::string(70 * 1024, 'x'), false, {0}}),
    [](const testing::TestParamInfo<ReplyCase>& param) { return param.param.name; });

TEST(SsipSocket, ReplyArrivingInPiecesIsWaitedFor) {
    Connected link;
    auto reply = std::async(std::launch::async, [&] { return link.socket.readReply(); });
    for (const char* piece : {"22", "5-1\r", "\n225 O", "K MESSAGE QUEUED\r", "\n"}) {
        EXPECT_EQ(reply.wait_for(30ms), std::future_status::timeout) << "given before \"" << piece << '"';
        link.peer.send(piece);
    }
    EXPECT_EQ(reply.get(), 225);
}

TEST(SsipSocket, WritesGoOutWholeWithoutWaitingForReplies) {
    Connected link;
    const std::string data(256 * 1024, 'a');  // more than a socket buffer holds
    auto written = std::async(std::launch::async, [&] {
        return link.socket.write("CANCEL SELF\r\nSPEAK\r\n") && link.socket.write(data + "\r\n.\r\n");
    });
    EXPECT_EQ(link.peer.line(), "CANCEL SELF");
    EXPECT_EQ(link.peer.line(), "SPEAK");
    EXPECT_EQ(link.peer.line(), data);
    EXPECT_EQ(link.peer.line(), ".");
    EXPECT_TRUE(written.get());
}

TEST(SsipSocket, WriteToAServerGoneAwayFailsWithoutASignal) {
    Connected link;
    link.peer.hangUp();
    // SIGPIPE is not blocked in this thread: a write that raised it would end the test program.
    bool written = true;
    for (int i = 0; i < 10 && written; ++i) {
        written = link.socket.write("SPEAK\r\n");
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(link.socket.readReply(), 0);
}

TEST(SsipSocket, CloseForgetsWhatWasReadAhead) {
    Connected link;
    link.peer.send("213 OK\r\n230 OK\r\n");
    EXPECT_EQ(link.socket.readReply(), 213);
    link.socket.close();
    EXPECT_FALSE(link.socket.isOpen());
    EXPECT_EQ(link.socket.readReply(), 0) << "a reply of the closed connection was still given";
}

TEST(SsipSocket, UnixAddressesThatCannotBeUsedFailWithTheirReason) {
    const ScratchFolder folder;
    SsipSocket socket;
    std::string error;
    const std::string missing = folder / "none.sock";
    EXPECT_FALSE(socket.connectUnix(missing, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_FALSE(socket.connectUnix("/" + std::string(200, 'd') + "/s.sock", error));
    EXPECT_FALSE(socket.connectUnix("", error));
    EXPECT_FALSE(socket.isOpen());
}

// A system in a network namespace of its own may have its loopback down: nothing reaches it.
bool LoopbackIsDown(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool down = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
                      errno == ENETUNREACH;
    ::close(fd);
    return down;
}

TEST(SsipSocket, InetAddressOnTheLoopback) {
    ScriptedSsipPeer peer;
    ASSERT_TRUE(peer.listening());
    if (LoopbackIsDown(peer.port())) {
        GTEST_SKIP() << "the loopback is down in this system";
    }
    ASSERT_TRUE(peer.accept());  // the check's own connection
    SsipSocket socket;
    std::string error;
    ASSERT_TRUE(socket.connectInet("127.0.0.1", peer.port(), error)) << error;
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(socket.write("CANCEL SELF\r\nSPEAK\r\n"));
    EXPECT_EQ(peer.line(), "CANCEL SELF");
    EXPECT_EQ(peer.line(), "SPEAK");
    peer.send("213 OK CANCELED\r\n230 OK RECEIVING DATA\r\n");
    EXPECT_EQ(socket.readReply(), 213);
    EXPECT_EQ(socket.readReply(), 230);
}

TEST(SsipSocket, InetAddressesThatCannotBeUsedFailWithTheirReason) {
    const int port = ScriptedSsipPeer().port();  // listened on, and closed again
    ASSERT_NE(port, 0);
    SsipSocket socket;
    std::string error;
    EXPECT_FALSE(socket.connectInet("127.0.0.1", port, error)) << "nothing listens there any more";
    EXPECT_NE(error.find("127.0.0.1:" + std::to_string(port)), std::string::npos) << error;
    EXPECT_FALSE(socket.isOpen());
}

}  // namespace
