#include "SpeechWorker.h"

#include "SpeechConnection.h"

#include <csignal>
#include <pthread.h>

SpeechWorker::SpeechWorker(std::unique_ptr<SpeechConnection> connection)
    : m_connection(std::move(connection)), m_thread([this] { run(); }) {}

SpeechWorker::~SpeechWorker() {
    std::unique_lock lock(m_mutex);
    m_queue.push_back(Request{Kind::Quit, {}, false, m_nextSerial++});
    m_wake.notify_one();
    // A worker stuck on a stalled server must not hold up the program's exit.
    if (m_answered.wait_for(lock, answerTimeout, [this] { return m_finished; })) {
        lock.unlock();
        m_thread.join();
    } else {
        lock.unlock();
        m_thread.detach();
        m_connection.release();  // still in use by the detached thread; the process is ending
    }
}

bool SpeechWorker::say(std::string text, bool interrupt) {
    return submit(Request{Kind::Say, std::move(text), interrupt, 0});
}

bool SpeechWorker::stop() { return submit(Request{Kind::Stop, {}, false, 0}); }

bool SpeechWorker::submit(Request request) {
    std::unique_lock lock(m_mutex);
    if (request.interrupt || request.kind == Kind::Stop) {
        dropQueuedSpeech();
    }
    request.serial = m_nextSerial++;
    const std::uint64_t serial = request.serial;
    m_queue.push_back(std::move(request));
    m_wake.notify_one();
    if (m_connected) {
        return true;
    }
    // Not known to be connected: wait, within a bound, for the worker to tell how it went.
    if (!m_answered.wait_for(lock, answerTimeout, [&] { return m_lastDone >= serial; })) {
        return false;
    }
    return m_lastDone == serial ? m_lastResult : m_connected;
}

void SpeechWorker::dropQueuedSpeech() {
    std::erase_if(m_queue, [](const Request& r) { return r.kind == Kind::Say; });
}

void SpeechWorker::run() {
    // A server that goes away would otherwise kill the whole program with SIGPIPE on the next
    // write; blocked here, the write just fails and the connection is reopened.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    for (;;) {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return !m_queue.empty(); });
        Request request = std::move(m_queue.front());
        m_queue.pop_front();
        if (request.kind == Kind::Quit) {
            m_finished = true;
            m_answered.notify_all();
            return;
        }
        lock.unlock();
        const bool result = carryOut(request);
        lock.lock();
        m_lastDone = request.serial;
        m_lastResult = result;
        m_connected = m_connection->connected();
        m_answered.notify_all();
    }
}

bool SpeechWorker::carryOut(const Request& request) {
    if (request.kind == Kind::Stop) {
        return m_connection->cancel();
    }
    return m_connection->say(request.text, request.interrupt);
}
