// The game's message log: newest first, the oldest dropped beyond fifty, blanks kept out.
#include "game/MessageLog.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

TEST(MessageLog, NewestFirstAndBlanksAreNoMessage) {
    MessageLog log;
    EXPECT_EQ(log.Last(), "");
    EXPECT_TRUE(log.NewestFirst().empty());
    for (const char* text : {"Roll number  1", "", "   ", "Roll number  2", " your turn "}) {
        log.Add(text);
    }
    EXPECT_EQ(log.Last(), " your turn ");
    EXPECT_EQ(log.NewestFirst(), (Texts{" your turn ", "Roll number  2", "Roll number  1"}));
}

TEST(MessageLog, KeepsTheLastFifty) {
    MessageLog log;
    for (int i = 1; i <= 51; ++i) {
        log.Add("message " + std::to_string(i));
    }
    const Texts kept = log.NewestFirst();
    ASSERT_EQ(kept.size(), 50u);
    EXPECT_EQ(kept.front(), "message 51");
    EXPECT_EQ(kept.back(), "message 2");
    // The same text twice is two messages.
    log.Add("message 51");
    EXPECT_EQ(log.NewestFirst().at(1), "message 51");
    EXPECT_EQ(log.NewestFirst().back(), "message 3");
}

}  // namespace
