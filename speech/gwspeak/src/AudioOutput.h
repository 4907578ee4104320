#pragma once
// Where synthesised samples go. write() blocks like a device: it returns once the samples are
// taken, at the pace they are played.
#include <cstddef>
#include <cstdint>

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // False when there is no device; the caller then drops the samples.
    virtual bool open(int sampleRate) = 0;
    virtual bool write(const std::int16_t* samples, std::size_t count) = 0;
    // Throws away what was written but not yet played.
    virtual void discard() = 0;
};
