// The benchmarks' medians and percentiles: the figures their notes quote.
#include "testsupport/Samples.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

TEST(Samples, MedianOfOddAndEvenCountsInAnyOrder) {
    EXPECT_EQ(Median({3.0, 1.0, 2.0}), 2.0);
    EXPECT_EQ(Median({4.0, 1.0, 3.0, 2.0}), 2.5) << "the mean of the two middle samples";
    EXPECT_EQ(Median({7.0}), 7.0);
    EXPECT_TRUE(std::isnan(Median({}))) << "no samples, no figure";
}

TEST(Samples, PercentileIsTheSampleThatFarUpTheSortedOnes) {
    std::vector<double> samples;
    for (int i = 20; i >= 1; --i) {
        samples.push_back(i);
    }
    EXPECT_EQ(Percentile(samples, 90), 19.0);  // index 18 of 1..20
    EXPECT_EQ(Percentile(samples, 0), 1.0);
    EXPECT_EQ(Percentile(samples, 100), 20.0) << "the largest, not past the end";
    EXPECT_TRUE(std::isnan(Percentile({}, 90)));
}

TEST(Samples, SecondsOfRunsTheCallOnceAndTimesIt) {
    int calls = 0;
    const double seconds = SecondsOf([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_GE(seconds, 0.0);
}

}  // namespace
