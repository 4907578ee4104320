#pragma once
// One connection to the speech server, opened on demand and reopened after it is lost. Used only
// from the speech worker's thread. It talks to the server through libspeechd's calls alone, each
// command waiting for its reply as the protocol asks; the library's connection is otherwise opaque.
#include "SpeechServer.h"

#include <string>

#include <libspeechd.h>

class SpeechConnection {
public:
    explicit SpeechConnection(std::string clientName);
    SpeechConnection(const SpeechConnection&) = delete;
    SpeechConnection& operator=(const SpeechConnection&) = delete;
    virtual ~SpeechConnection();

    // Each returns false when the server cannot be reached; the failure is reported once on
    // standard error until a later call succeeds again.
    virtual bool say(const std::string& text, bool interrupt);
    virtual bool cancel();
    bool connected() const { return m_connection != nullptr; }

private:
    bool ensureOpen();
    SPDConnection* open(std::string& error);
    bool startServer();
    bool speak(const std::string& text);
    bool sendCancel();
    void drop();
    void reportFailure(const std::string& reason);

    std::string m_clientName;
    SpeechServer m_server;  // ended after the connection is closed
    SPDConnection* m_connection = nullptr;
    bool m_failureReported = false;
    bool m_spawnTried = false;
    // A text of ours was queued on this connection since its last cancel.
    bool m_mayHaveQueued = false;
};
