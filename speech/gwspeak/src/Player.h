#pragma once
// Feeds synthesised samples to the audio output from a thread of its own, so that neither the
// caller nor the synthesiser waits for the device. The device is opened at the first samples;
// with none, samples are dropped and that is said once.
#include "AudioOutput.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class Player {
public:
    Player(std::unique_ptr<AudioOutput> output, int sampleRate);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player();

    // False while a drop is under way: the synthesiser is then told to stop.
    bool enqueue(const std::int16_t* samples, std::size_t count);

    // Starts dropping: everything queued and buffered is thrown away, and enqueue refuses until
    // endDrop.
    void beginDrop();
    void endDrop();

    // Waits until everything queued has been played (for tests and for exit).
    void drain();

private:
    void run();
    bool ensureOutput();

    std::unique_ptr<AudioOutput> m_output;
    int m_sampleRate;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    struct Chunk {
        std::uint64_t generation = 0;  // a drop starts a new one; older chunks are not played
        std::vector<std::int16_t> samples;
    };
    std::deque<Chunk> m_queue;
    std::uint64_t m_generation = 0;
    bool m_dropping = false;
    bool m_discardPending = false;
    bool m_playing = false;
    bool m_quit = false;
    bool m_outputTried = false;
    bool m_outputOpen = false;
    std::thread m_thread;
};
