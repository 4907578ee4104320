#include "Player.h"

#include <algorithm>

namespace {
// Written to the device in pieces this long, so that a drop takes effect within one piece.
constexpr std::size_t kPieceSamples = 512;
}  // namespace

Player::Player(std::unique_ptr<AudioOutput> output, int sampleRate)
    : m_output(std::move(output)), m_sampleRate(sampleRate), m_thread([this] { run(); }) {}

Player::~Player() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

bool Player::enqueue(const std::int16_t* samples, std::size_t count) {
    std::lock_guard lock(m_mutex);
    if (m_dropping) {
        return false;
    }
    m_queue.push_back(Chunk{m_generation, std::vector<std::int16_t>(samples, samples + count)});
    m_wake.notify_one();
    return true;
}

void Player::beginDrop() {
    std::lock_guard lock(m_mutex);
    m_dropping = true;
    m_discardPending = true;
    ++m_generation;
    m_queue.clear();
    m_wake.notify_one();
}

void Player::endDrop() {
    std::lock_guard lock(m_mutex);
    m_dropping = false;
}

void Player::drain() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_playing; });
}

bool Player::ensureOutput() {
    if (!m_outputTried) {
        m_outputTried = true;
        m_outputOpen = m_output->open(m_sampleRate);
    }
    return m_outputOpen;
}

void Player::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_discardPending || !m_queue.empty(); });
        if (m_quit) {
            return;
        }
        if (m_discardPending) {
            m_discardPending = false;
            lock.unlock();
            if (m_outputOpen) {
                m_output->discard();
            }
            lock.lock();
            continue;
        }
        Chunk chunk = std::move(m_queue.front());
        m_queue.pop_front();
        m_playing = true;
        lock.unlock();
        const bool open = ensureOutput();
        const std::vector<std::int16_t>& samples = chunk.samples;
        for (std::size_t at = 0; open && at < samples.size(); at += kPieceSamples) {
            {
                std::lock_guard check(m_mutex);
                if (chunk.generation != m_generation || m_quit) {
                    break;
                }
            }
            m_output->write(samples.data() + at, std::min(kPieceSamples, samples.size() - at));
        }
        lock.lock();
        m_playing = false;
        if (m_queue.empty()) {
            m_idle.notify_all();
        }
    }
}
