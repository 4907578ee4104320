#pragma once
// What the benchmarks report of their own samples beside Google Benchmark's time: medians, a
// percentile, and the time a call takes.
#include <chrono>
#include <string>
#include <utility>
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

// What a benchmark measures beside its floor, one sample of each per round, so that a machine
// that gets slower or faster during the run moves both alike.
class SamplesBesideFloor {
public:
    enum class Unit { Milliseconds, Microseconds };

    SamplesBesideFloor(std::string name, std::string floorName)
        : m_name(std::move(name)), m_floorName(std::move(floorName)) {}

    void Add(double seconds, double floorSeconds) {
        m_seconds.push_back(seconds);
        m_floorSeconds.push_back(floorSeconds);
    }

    std::size_t Rounds() const { return m_seconds.size(); }

    // The counters `<name>_ms` and `<floor>_ms` (or `_us`), both medians, and `<name>_per_<floor>`,
    // the ratio of the medians, into a benchmark's counters.
    template <class Counters>
    void Report(Counters& counters, Unit unit) const {
        const bool ms = unit == Unit::Milliseconds;
        const double median = Median(m_seconds);
        const double floor = Median(m_floorSeconds);
        counters[m_name + (ms ? "_ms" : "_us")] = median * (ms ? 1e3 : 1e6);
        counters[m_floorName + (ms ? "_ms" : "_us")] = floor * (ms ? 1e3 : 1e6);
        counters[m_name + "_per_" + m_floorName] = median / floor;
    }

private:
    std::string m_name;
    std::string m_floorName;
    std::vector<double> m_seconds;
    std::vector<double> m_floorSeconds;
};
