#include "sounds/SoundPlayer.h"

#include "EventSoundOutput.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// A sound that could not start while the server was slow is worth nothing later: beyond this
// many waiting, the oldest go.
constexpr std::size_t MostWaiting = 4;
// How long the owner's end waits for the thread; a server that hangs must not hold the exit.
constexpr std::chrono::milliseconds PatienceAtEnd{500};

std::string EventId(GameSound sound) {
    std::string name(SoundFileName(sound));
    return "quintor-" + name.substr(0, name.find('.'));
}

}  // namespace

// The thread's state, shared by the player and the thread, so that a thread still waiting on the
// server when the player goes can finish on its own.
class SoundPlayer::Worker {
public:
    explicit Worker(std::string folder) : m_folder(std::move(folder)) {}

    std::atomic<SoundSwitch> state{SoundSwitch::On};

    // A request: a sound, or nullopt to connect only.
    void Ask(std::optional<GameSound> request, const std::shared_ptr<Worker>& self) {
        std::lock_guard lock(m_mutex);
        if (!m_started) {
            m_started = true;
            std::thread([self] { self->Run(); }).detach();
        }
        if (request) {
            m_waiting.push_back(*request);
            if (m_waiting.size() > MostWaiting) {
                m_waiting.pop_front();
            }
        }
        m_wake.notify_one();
    }

    void StopAndWait() {
        std::unique_lock lock(m_mutex);
        m_stopping = true;
        m_wake.notify_one();
        m_finished.wait_for(lock, PatienceAtEnd, [this] { return !m_started || m_done; });
    }

    std::string LastProblem() const {
        std::lock_guard lock(m_mutex);
        return m_problem;
    }

private:
    void Run() {
        std::string connectProblem;
        std::unique_ptr<EventSoundOutput> output = Connect(connectProblem);
        std::unique_lock lock(m_mutex);
        m_problem = connectProblem;
        while (true) {
            m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            if (m_stopping) {
                break;
            }
            const GameSound sound = m_waiting.front();
            m_waiting.pop_front();
            lock.unlock();
            std::string problem = connectProblem;
            if (output) {
                output->Play(EventId(sound), m_folder + "/" + std::string(SoundFileName(sound)), problem);
            }
            lock.lock();
            m_problem = problem;
        }
        lock.unlock();
        output.reset();
        lock.lock();
        m_done = true;
        m_finished.notify_all();
    }

    std::unique_ptr<EventSoundOutput> Connect(std::string& problem) const {
        if (m_folder.empty()) {
            problem = "The game's sound folder was not found.";
            return nullptr;
        }
        return EventSoundOutput::Open(problem);
    }

    const std::string m_folder;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::deque<GameSound> m_waiting;
    bool m_started = false;
    bool m_stopping = false;
    bool m_done = false;
    std::string m_problem;
};

SoundPlayer::SoundPlayer(std::string folder) : m_worker(std::make_shared<Worker>(std::move(folder))) {}

SoundPlayer::~SoundPlayer() {
    m_worker->StopAndWait();
}

void SoundPlayer::PlaySound(GameSound sound) {
    if (m_worker->state.load() == SoundSwitch::On) {
        m_worker->Ask(sound, m_worker);
    }
}

void SoundPlayer::Prepare() {
    m_worker->Ask(std::nullopt, m_worker);
}

void SoundPlayer::SetSwitch(SoundSwitch state) {
    m_worker->state.store(state);
}

SoundSwitch SoundPlayer::Switch() const {
    return m_worker->state.load();
}

std::string SoundPlayer::LastProblem() const {
    return m_worker->LastProblem();
}
