#pragma once
// Hands speech requests to a thread of its own, in order, so that a stalled or missing speech
// server never blocks the caller. A stalled server blocks libspeechd without a time-out, which is
// why nothing here ever talks to the server from the caller's thread.
//
// The caller learns the outcome of a request only while the connection state is unknown (the first
// call, or after the server was lost): it then waits a bounded time for the worker's answer. While
// connected, requests are queued and the call returns at once.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class SpeechConnection;

class SpeechWorker {
public:
    explicit SpeechWorker(std::unique_ptr<SpeechConnection> connection);
    SpeechWorker(const SpeechWorker&) = delete;
    SpeechWorker& operator=(const SpeechWorker&) = delete;
    ~SpeechWorker();

    bool say(std::string text, bool interrupt);
    bool stop();

    static constexpr std::chrono::milliseconds answerTimeout{300};

private:
    enum class Kind { Say, Stop, Quit };
    struct Request {
        Kind kind;
        std::string text;
        bool interrupt = false;
        std::uint64_t serial = 0;
    };

    bool submit(Request request);
    void run();
    bool carryOut(const Request& request);
    void dropQueuedSpeech();

    std::unique_ptr<SpeechConnection> m_connection;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_answered;
    std::deque<Request> m_queue;
    std::uint64_t m_nextSerial = 1;
    std::uint64_t m_lastDone = 0;
    bool m_lastResult = false;
    bool m_connected = false;  // as last seen by the worker
    bool m_finished = false;
    std::thread m_thread;
};
