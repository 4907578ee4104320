#include "PulseAudioOutput.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <cstdio>

PulseAudioOutput::PulseAudioOutput(std::string clientName) : m_clientName(std::move(clientName)) {}

PulseAudioOutput::~PulseAudioOutput() {
    if (m_stream) {
        pa_simple_free(m_stream);
    }
}

bool PulseAudioOutput::open(int sampleRate) {
    pa_sample_spec format{};
    format.format = PA_SAMPLE_S16LE;
    format.rate = static_cast<std::uint32_t>(sampleRate);
    format.channels = 1;
    // A short buffer, so that silencing stops the sound within a few milliseconds of the flush.
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(sampleRate / 10 * 2);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    int error = 0;
    m_stream = pa_simple_new(nullptr, m_clientName.c_str(), PA_STREAM_PLAYBACK, nullptr, "speech", &format,
                             nullptr, &attr, &error);
    if (!m_stream) {
        std::fprintf(stderr, "gwspeak: no audio device (%s); speech is not played.\n", pa_strerror(error));
        return false;
    }
    return true;
}

bool PulseAudioOutput::write(const std::int16_t* samples, std::size_t count) {
    int error = 0;
    return m_stream && pa_simple_write(m_stream, samples, count * sizeof(std::int16_t), &error) == 0;
}

void PulseAudioOutput::discard() {
    int error = 0;
    if (m_stream) {
        pa_simple_flush(m_stream, &error);
    }
}
