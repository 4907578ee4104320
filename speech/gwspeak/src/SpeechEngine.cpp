#include "SpeechEngine.h"

#include "Player.h"
#include "PulseAudioOutput.h"

#include <espeak-ng/speak_lib.h>

#include <cstdio>

namespace {
Player* g_player = nullptr;  // the callback has no user pointer of its own
}

SpeechEngine& SpeechEngine::instance(std::unique_ptr<AudioOutput> output) {
    static SpeechEngine engine(std::move(output));
    return engine;
}

SpeechEngine& SpeechEngine::instance() {
    return instance(std::make_unique<PulseAudioOutput>("quintor"));
}

SpeechEngine::SpeechEngine(std::unique_ptr<AudioOutput> output) {
    m_sampleRate = espeak_Initialize(AUDIO_OUTPUT_RETRIEVAL, 100, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (m_sampleRate <= 0) {
        std::fprintf(stderr,
                     "gwspeak: the speech synthesiser could not start (is espeak-ng-data "
                     "installed?).\n");
        return;
    }
    espeak_SetVoiceByName("en");
    m_player = std::make_unique<Player>(std::move(output), m_sampleRate);
    g_player = m_player.get();
    espeak_SetSynthCallback(&SpeechEngine::onSamples);
}

SpeechEngine::~SpeechEngine() {
    if (m_player) {
        std::lock_guard lock(m_synthMutex);
        m_player->beginDrop();
        espeak_Cancel();
        espeak_Terminate();
        g_player = nullptr;
    }
}

int SpeechEngine::onSamples(short* samples, int count, espeak_EVENT* /*events*/) {
    if (!g_player) {
        return 1;
    }
    if (count > 0 && !g_player->enqueue(samples, static_cast<std::size_t>(count))) {
        return 1;  // silenced: stop synthesising this text
    }
    return 0;
}

bool SpeechEngine::speak(const std::string& utf8Text) {
    if (!m_player) {
        return false;
    }
    std::lock_guard lock(m_synthMutex);
    return espeak_Synth(utf8Text.c_str(), utf8Text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                        nullptr) == EE_OK;
}

bool SpeechEngine::silence() {
    if (!m_player) {
        return false;
    }
    std::lock_guard lock(m_synthMutex);
    m_player->beginDrop();
    espeak_Cancel();
    m_player->endDrop();
    return true;
}

void SpeechEngine::waitUntilDone() {
    if (!m_player) {
        return;
    }
    espeak_Synchronize();
    m_player->drain();
}
