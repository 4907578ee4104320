#include "sys/Crt.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <ctime>

namespace {

// The sequence written out from its definition, independent of the code under test.
std::vector<int> Reference(std::uint32_t seed, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        seed = seed * 214013U + 2531011U;
        values.push_back(static_cast<int>((seed >> 16) & 0x7FFFU));
    }
    return values;
}

std::vector<int> Draw(int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(crt::rand());
    }
    return values;
}

TEST(CrtTest, RandFollowsThePlatformSequence) {
    // Worked by hand: 1 * 214013 + 2531011 = 2745024, >> 16 = 41;
    // 12345 * 214013 + 2531011 = 2644521496, >> 16 = 40352, & 0x7FFF = 7584.
    crt::srand(1);
    EXPECT_EQ(Draw(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
    crt::srand(12345);
    EXPECT_EQ(Draw(5), (std::vector<int>{7584, 19164, 25795, 22125, 5828}));

    for (const std::uint32_t seed : {1U, 12345U, 0xFFFFFFFFU}) {
        crt::srand(seed);
        EXPECT_EQ(Draw(2000), Reference(seed, 2000)) << "seed " << seed;
    }
}

TEST(CrtTest, TimeIsTheCalendarTimeInBothForms) {
    std::int64_t stored = 0;
    const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
    const std::int64_t returned = crt::time(&stored);
    EXPECT_EQ(returned, stored);
    EXPECT_GE(returned, before);
    EXPECT_LE(returned - before, 5);
    EXPECT_GE(crt::time(nullptr), returned);
}

}  // namespace
