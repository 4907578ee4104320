#pragma once
// One connection to the speech server, opened on demand and reopened after it is lost. Used only
// from the speech worker's thread.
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
    bool speak(const std::string& text);
    void drop();
    void reportFailure(const std::string& reason);

    std::string m_clientName;
    SPDConnection* m_connection = nullptr;
    bool m_failureReported = false;
    bool m_spawnTried = false;
};
