// The queue log read back against a real server: the same texts as the server's own record, each
// stamped within the time the game took to say it, by the clock the benchmark compares it with.
#include "GameFixture.h"
#include "PrivateSpeechServer.h"
#include "ServerQueueLog.h"
#include "testsupport/Sandbox.h"

#include <chrono>

namespace {

using namespace std::chrono_literals;

TEST(ServerQueueLogStamp, WholeSecondsThatTrailTheMicrosecondsArePutRight) {
    struct Case {
        double stamp;
        double notBefore;
        double expected;
    };
    const Case cases[] = {
        {10.003, 10.9995, 11.003},  // just past a boundary, the whole seconds still trail
        {10.003, 10.001, 10.003},   // just past a boundary, read right
        {10.500, 10.400, 10.500},
        {10.200, 10.900, 10.200},  // not near a boundary: an early stamp is left as it is
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ServerQueueLog::stampNotBefore({"", c.stamp}, c.notBefore), c.expected)
            << c.stamp << " not before " << c.notBefore;
    }
}

class ServerQueueLogTest : public GameFixture {};

TEST_F(ServerQueueLogTest, TextsAndTimesOfWhatTheGameSaid) {
    const std::string folder = SandboxPath("speechd");
    PrivateSpeechServer server(folder, 0ms);
    ASSERT_TRUE(server.start());
    server.useFromThisProcess();
    ScriptDice({1, 2, 3, 4, 5});
    const double before = ServerQueueLog::now();
    ASSERT_EQ(Start(), 0);
    const auto queued = server.waitForQueued(4, 10s);
    const double after = ServerQueueLog::now();
    ASSERT_EQ(queued.size(), 4u);

    const auto entries = ServerQueueLog(folder + "/log/speech-dispatcher.log").entries();
    ASSERT_EQ(entries.size(), queued.size());
    double previous = before;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].text);
        EXPECT_EQ(entries[i].text, queued[i].text);
        const double stamp = ServerQueueLog::stampNotBefore(entries[i], before);
        EXPECT_GE(stamp, previous) << std::fixed << stamp - previous;
        EXPECT_LE(stamp, after) << std::fixed << stamp - after;
        previous = stamp;
    }
}

}  // namespace
