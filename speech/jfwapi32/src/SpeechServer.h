#pragma once
// A speech server this module started because none was running, owned like any child process:
// it is ended when the module lets go of it. The server's own idle exit cannot be relied on:
// with an output module gone (no sound device, a crashed synthesiser) it waits for that module's
// answer at shutdown for ever and leaves SIGTERM unanswered, so the server the library's
// autospawn started outlived the game.
#include <sys/types.h>
#include <string>

class SpeechServer {
public:
    SpeechServer() = default;
    SpeechServer(const SpeechServer&) = delete;
    SpeechServer& operator=(const SpeechServer&) = delete;
    ~SpeechServer() { stop(); }

    // Starts a server listening on `socketPath` in its own session and waits until it accepts
    // connections; false when it cannot be started or does not answer in time. The program is
    // SPEECHD_CMD when set (as for the library's autospawn), else speech-dispatcher.
    bool start(const std::string& socketPath);
    // Ends the server and its output modules: SIGTERM, and SIGKILL for what is left after a
    // short grace. Nothing when none was started.
    void stop();

private:
    pid_t m_pid = -1;
};
