#include "SpeechWorker.h"

#include "SpeechConnection.h"

#include <pthread.h>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>

struct SpeechWorker::Request {
    enum class Kind { Say, Stop, Quit };
    Kind kind;
    std::string text;
    bool interrupt = false;
    std::uint64_t serial = 0;
};

struct SpeechWorker::State {
    explicit State(std::unique_ptr<SpeechConnection> c) : connection(std::move(c)) {}

    void dropQueuedSpeech() {
        std::erase_if(queue, [](const Request& r) { return r.kind == Request::Kind::Say; });
    }

    std::unique_ptr<SpeechConnection> connection;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable answered;
    std::deque<Request> queue;
    std::uint64_t nextSerial = 1;
    std::uint64_t lastDone = 0;
    bool lastResult = false;
    bool connected = false;  // as last seen by the worker
    bool finished = false;
};

SpeechWorker::SpeechWorker(std::unique_ptr<SpeechConnection> connection)
    : m_state(std::make_shared<State>(std::move(connection))), m_thread([state = m_state] { run(state); }) {}

SpeechWorker::~SpeechWorker() {
    std::unique_lock lock(m_state->mutex);
    m_state->queue.push_back(Request{Request::Kind::Quit, {}, false, m_state->nextSerial++});
    m_state->wake.notify_one();
    // A worker stuck on a stalled server must not hold up the program's exit.
    const bool finished =
        m_state->answered.wait_for(lock, answerTimeout, [this] { return m_state->finished; });
    lock.unlock();
    if (finished) {
        m_thread.join();
    } else {
        m_thread.detach();
    }
}

bool SpeechWorker::say(std::string text, bool interrupt) {
    return submit(Request{Request::Kind::Say, std::move(text), interrupt, 0});
}

bool SpeechWorker::stop() {
    return submit(Request{Request::Kind::Stop, {}, false, 0});
}

bool SpeechWorker::submit(Request request) {
    State& state = *m_state;
    std::unique_lock lock(state.mutex);
    if (request.interrupt || request.kind == Request::Kind::Stop) {
        state.dropQueuedSpeech();
    }
    request.serial = state.nextSerial++;
    const std::uint64_t serial = request.serial;
    state.queue.push_back(std::move(request));
    state.wake.notify_one();
    if (state.connected) {
        return true;
    }
    // Not known to be connected: wait, within a bound, for the worker to tell how it went.
    if (!state.answered.wait_for(lock, answerTimeout, [&] { return state.lastDone >= serial; })) {
        return false;
    }
    return state.lastDone == serial ? state.lastResult : state.connected;
}

void SpeechWorker::run(const std::shared_ptr<State>& shared) {
    // A server that goes away would otherwise kill the whole program with SIGPIPE on the next
    // write; blocked here, the write just fails and the connection is reopened.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    State& state = *shared;
    for (;;) {
        std::unique_lock lock(state.mutex);
        state.wake.wait(lock, [&] { return !state.queue.empty(); });
        Request request = std::move(state.queue.front());
        state.queue.pop_front();
        if (request.kind == Request::Kind::Quit) {
            state.finished = true;
            state.answered.notify_all();
            return;
        }
        lock.unlock();
        const bool result = request.kind == Request::Kind::Stop
                                ? state.connection->cancel()
                                : state.connection->say(request.text, request.interrupt);
        lock.lock();
        state.lastDone = request.serial;
        state.lastResult = result;
        state.connected = state.connection->connected();
        state.answered.notify_all();
    }
}
