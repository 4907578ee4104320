#pragma once
// A speech server of the test's own: its own socket, configuration and home, no audio device.
// Its only voice writes each finished utterance to a file, so a test can read exactly what was
// said, in order; a cancelled utterance never appears there.
#include <sys/types.h>
#include <chrono>
#include <string>
#include <vector>

class PrivateSpeechServer {
public:
    // `speakingTime` is how long each utterance takes to "speak" before it is recorded.
    explicit PrivateSpeechServer(std::string folder,
                                 std::chrono::milliseconds speakingTime = std::chrono::milliseconds{50});
    PrivateSpeechServer(const PrivateSpeechServer&) = delete;
    PrivateSpeechServer& operator=(const PrivateSpeechServer&) = delete;
    ~PrivateSpeechServer();

    // Starts the server and waits until it accepts connections. False if it did not come up.
    bool start();
    void stop();
    void pause();   // SIGSTOP: a stalled server
    void resume();  // SIGCONT

    // The address for SPEECHD_ADDRESS.
    std::string address() const;
    std::string socketPath() const { return m_folder + "/sd.sock"; }
    // The server's log: at the level it runs at, it holds every queued text exactly.
    std::string logPath() const { return m_folder + "/log/speech-dispatcher.log"; }

    // Every utterance recorded so far, in order.
    std::vector<std::string> spoken() const;
    // Every message the server took into its queue, as the server logged it, with its priority
    // (MESSAGE is 2). This is what reached the server, before any voice module saw it.
    struct Queued {
        std::string text;
        int priority = 0;
        friend bool operator==(const Queued&, const Queued&) = default;
    };
    std::vector<Queued> queued() const;
    std::vector<Queued> waitForQueued(std::size_t count, std::chrono::milliseconds timeout) const;

    // Waits until at least `count` utterances were recorded, or `timeout` passed.
    std::vector<std::string> waitForSpoken(std::size_t count, std::chrono::milliseconds timeout) const;

    // Points this process's speech clients at the server; autospawn never starts a real one.
    void useFromThisProcess() const;

private:
    void writeConfiguration() const;
    bool acceptsConnections() const;

    std::string m_folder;
    std::chrono::milliseconds m_speakingTime;
    pid_t m_pid = -1;
};
