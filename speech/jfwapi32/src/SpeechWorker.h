#pragma once
// Hands speech requests to a thread of its own, in order, so that a stalled or missing speech
// server never blocks the caller. A stalled server blocks the connection without a time-out,
// which is why nothing here ever talks to the server from the caller's thread.
//
// The caller learns the outcome of a request only while the connection state is unknown (the first
// call, or after the server was lost): it then waits a bounded time for the worker's answer. While
// connected, requests are queued and the call returns at once.
#include <chrono>
#include <memory>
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
    struct Request;
    // Shared with the thread, so that a thread still stuck on a stalled server when the program
    // ends keeps what it uses alive.
    struct State;

    bool submit(Request request);
    static void run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};
