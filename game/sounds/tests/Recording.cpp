#include "Recording.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr double FrameMs = 10;
constexpr double HeardLevel = 0.01 * 32768;  // -40 dB of full scale
constexpr std::size_t PitchFrames = 10;

double Level(const std::int16_t* frame, std::size_t count) {
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += static_cast<double>(frame[i]) * frame[i];
    }
    return std::sqrt(sum / static_cast<double>(count));
}

std::size_t ZeroCrossings(const std::int16_t* frame, std::size_t count) {
    std::size_t crossings = 0;
    for (std::size_t i = 1; i < count; ++i) {
        crossings += (frame[i - 1] < 0) != (frame[i] < 0) ? 1 : 0;
    }
    return crossings;
}

}  // namespace

HeardSound Hear(const std::vector<std::int16_t>& samples, int rate) {
    const auto frameLength = static_cast<std::size_t>(rate * FrameMs / 1000);
    std::vector<std::size_t> heardFrames;
    for (std::size_t start = 0; start + frameLength <= samples.size(); start += frameLength) {
        if (Level(samples.data() + start, frameLength) > HeardLevel) {
            heardFrames.push_back(start / frameLength);
        }
    }
    HeardSound sound;
    if (heardFrames.empty()) {
        return sound;
    }
    sound.heard = true;
    sound.startMs = static_cast<double>(heardFrames.front()) * FrameMs;
    sound.lengthMs = static_cast<double>(heardFrames.back() + 1 - heardFrames.front()) * FrameMs;
    const std::size_t pitchFrames = std::min(PitchFrames, heardFrames.size());
    std::size_t crossings = 0;
    for (std::size_t i = heardFrames.size() - pitchFrames; i < heardFrames.size(); ++i) {
        crossings += ZeroCrossings(samples.data() + heardFrames[i] * frameLength, frameLength);
    }
    sound.endPitchHz = static_cast<double>(crossings) / 2 / (static_cast<double>(pitchFrames) * FrameMs / 1000);
    return sound;
}
