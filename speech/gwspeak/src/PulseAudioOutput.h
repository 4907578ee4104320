#pragma once
// Plays through the sound server's simple API, which, unlike the synthesiser's own playback,
// reports a missing device.
#include "AudioOutput.h"

#include <string>

struct pa_simple;

class PulseAudioOutput final : public AudioOutput {
public:
    explicit PulseAudioOutput(std::string clientName);
    ~PulseAudioOutput() override;

    bool open(int sampleRate) override;
    bool write(const std::int16_t* samples, std::size_t count) override;
    void discard() override;

private:
    std::string m_clientName;
    pa_simple* m_stream = nullptr;
};
