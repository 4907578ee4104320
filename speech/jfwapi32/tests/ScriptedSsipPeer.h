#pragma once
// The server's end of a speech connection, played step by step by a test: it listens on a unix
// socket or a loopback port, takes one connection at a time, hands over each line the client
// wrote, and sends whatever bytes the test scripts, when the test says so. A test thereby sees
// what the client writes before it has had a reply, and cuts a reply wherever it likes.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

class ScriptedSsipPeer {
public:
    // Listens on a unix socket at `socketPath`; with no path, on a port of the loopback address.
    explicit ScriptedSsipPeer(const std::string& socketPath = {});
    ScriptedSsipPeer(const ScriptedSsipPeer&) = delete;
    ScriptedSsipPeer& operator=(const ScriptedSsipPeer&) = delete;
    ~ScriptedSsipPeer();

    bool listening() const { return m_listener >= 0; }
    int port() const { return m_port; }

    // Takes the next connection in place of the current one; false when none came in time.
    bool accept(std::chrono::milliseconds timeout = std::chrono::seconds{5});
    // The next line the client wrote, without its "\r\n"; none when the client closed or wrote no
    // whole line in time.
    std::optional<std::string> line(std::chrono::milliseconds timeout = std::chrono::seconds{5});
    void send(std::string_view bytes);
    // Closes the current connection, as a server that goes away does.
    void hangUp();
    // Closes the connection and stops listening: whatever the client tries next fails at once.
    void shutDown();

private:
    int m_port = 0;  // before the listener, which sets it
    int m_listener = -1;
    int m_client = -1;
    std::string m_pending;
};
