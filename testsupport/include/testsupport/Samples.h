#pragma once
// What the benchmarks report of their own samples beside Google Benchmark's time: medians, a
// percentile, and the time a call takes.
#include <chrono>
#include <vector>

// The middle sample, the mean of the two middle ones for an even count; NaN for none, so that an
// empty run shows in the counters instead of reading past the end.
double Median(std::vector<double> samples);

// The sample `percent` of the way up the sorted samples (the one at index count * percent / 100);
// NaN for none.
double Percentile(std::vector<double> samples, int percent);

// The seconds `call` takes.
template <class Call>
double SecondsOf(Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
