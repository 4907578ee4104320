#pragma once
// The synthesiser: texts are spoken in the order given, after what was queued before; silence
// stops the current text and drops the queue at once. The synthesiser allows one engine per
// process and is not re-entrant, so there is one SpeechEngine and every call into the
// synthesiser is serialised here; its callback only hands samples to the player.
#include "AudioOutput.h"

#include <espeak-ng/speak_lib.h>

#include <memory>
#include <mutex>
#include <string>

class Player;

class SpeechEngine {
public:
    // The process's engine, playing through `output` (the first call decides).
    static SpeechEngine& instance(std::unique_ptr<AudioOutput> output);
    static SpeechEngine& instance();

    SpeechEngine(const SpeechEngine&) = delete;
    SpeechEngine& operator=(const SpeechEngine&) = delete;

    // Both return false only when the synthesiser itself is missing (its data not installed).
    bool speak(const std::string& utf8Text);
    bool silence();
    // Waits until the synthesiser and the player have finished everything queued.
    void waitUntilDone();

    int sampleRate() const { return m_sampleRate; }

private:
    explicit SpeechEngine(std::unique_ptr<AudioOutput> output);
    ~SpeechEngine();
    static int onSamples(short* samples, int count, espeak_EVENT* events);

    std::mutex m_synthMutex;
    int m_sampleRate = 0;
    std::unique_ptr<Player> m_player;
};
