#include "testsupport/Samples.h"

#include <algorithm>
#include <limits>

double Median(std::vector<double> samples) {
    if (samples.empty()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

double Percentile(std::vector<double> samples, int percent) {
    if (samples.empty()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    std::sort(samples.begin(), samples.end());
    const std::size_t at = samples.size() * static_cast<std::size_t>(std::clamp(percent, 0, 100)) / 100;
    return samples[std::min(at, samples.size() - 1)];
}
