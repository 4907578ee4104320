#pragma once
// One connection to the speech server, opened on demand and reopened after it is lost. Used only
// from the speech worker's thread, which is also the only reader of the server's replies: a cancel
// is written without waiting for its reply, which is read before the next command's, so a stop
// followed by a text costs the text no extra round trip. The protocol is spoken here over a socket
// of our own (libspeechd's calls each wait for their reply and cannot be pipelined); libspeechd
// only tells where the server is.
#include "SpeechServer.h"
#include "SsipSocket.h"

#include <string>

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
    bool connected() const { return m_socket.isOpen(); }

private:
    bool ensureOpen();
    bool open(std::string& error);
    bool introduce();
    bool startServer();
    bool speak(const std::string& text);
    bool sendCancel();
    bool collectCancelReplies();
    void drop();
    void reportFailure(const std::string& reason);

    std::string m_clientName;
    SpeechServer m_server;  // ended after the connection is closed
    SsipSocket m_socket;
    bool m_failureReported = false;
    bool m_spawnTried = false;
    // A text of ours was queued on this connection since its last cancel.
    bool m_mayHaveQueued = false;
    // Cancels written whose replies are still to be read.
    int m_unreadCancelReplies = 0;
};
