// The benchmarks' medians and percentiles: the figures their notes quote.
#include "testsupport/Samples.h"

#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <string>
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

// The counters' names are what the benchmarks' notes and their readers compare run to run.
TEST(Samples, BesideTheFloorReportsBothMediansAndTheirRatio) {
    SamplesBesideFloor times("reg", "sqlite3");
    times.Add(0.004, 0.002);
    times.Add(0.009, 0.003);
    times.Add(0.006, 0.001);
    EXPECT_EQ(times.Rounds(), 3u);
    std::map<std::string, double> counters;
    times.Report(counters, SamplesBesideFloor::Unit::Milliseconds);
    EXPECT_EQ(counters, (std::map<std::string, double>{
                            {"reg_ms", 0.006 * 1e3}, {"sqlite3_ms", 0.002 * 1e3}, {"reg_per_sqlite3", 3.0}}));
    counters.clear();
    times.Report(counters, SamplesBesideFloor::Unit::Microseconds);
    EXPECT_DOUBLE_EQ(counters.at("reg_us"), 6000.0);
    EXPECT_DOUBLE_EQ(counters.at("sqlite3_us"), 2000.0);
}

}  // namespace
