#pragma once
// What a stretch of recorded sound holds: whether anything was heard, when it started, how long
// it lasted and the pitch it ended on. Looked at in 10 ms frames; a frame is heard when its level
// is above -40 dB of full scale, far above the silence of a null sink.
#include <cstdint>
#include <vector>

struct HeardSound {
    bool heard = false;
    double startMs = 0;     // from the stretch's start to the first heard frame
    double lengthMs = 0;    // from the first heard frame to the end of the last
    double endPitchHz = 0;  // from the zero crossings of the last 100 ms heard; noise gives thousands
};

HeardSound Hear(const std::vector<std::int16_t>& samples, int rate);
