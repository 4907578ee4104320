#include "SpeechConnection.h"

#include "LocaleText.h"

#include <glib.h>
#include <libspeechd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The server takes a message's lines up to a line holding a lone "."; every line that starts with
// "." gets one more, which the server takes off again. libspeechd's own escaping garbles texts
// with such lines, so messages are framed here.
std::string escapeDots(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    bool lineStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (lineStart && text[i] == '.') {
            out += '.';
        }
        out += text[i];
        lineStart = text[i] == '\n' && i > 0 && text[i - 1] == '\r';
    }
    return out;
}

// Where the server listens, as libspeechd finds it by default (SPEECHD_ADDRESS, else the socket in
// the user's runtime folder).
struct ServerAddress {
    bool found = false;
    bool local = false;
    std::string socketPath;
    std::string host;
    int port = 0;
    std::string error;
};

ServerAddress DefaultAddress() {
    ServerAddress result;
    char* reason = nullptr;
    SPDConnectionAddress* address = spd_get_default_address(&reason);
    result.error = reason ? reason : "no server address";
    std::free(reason);
    if (!address) {
        return result;
    }
    if (address->method == SPD_METHOD_UNIX_SOCKET && address->unix_socket_name) {
        result.found = result.local = true;
        result.socketPath = address->unix_socket_name;
    } else if (address->method == SPD_METHOD_INET_SOCKET && address->inet_socket_host) {
        result.found = true;
        result.host = address->inet_socket_host;
        result.port = address->inet_socket_port;
    } else {
        result.error = "an address this library cannot use";
    }
    SPDConnectionAddress__free(address);
    return result;
}

// The replies the server gives, by their codes.
constexpr int kReceivingData = 230;
constexpr int kMessageQueued = 225;

}  // namespace

SpeechConnection::SpeechConnection(std::string clientName) : m_clientName(std::move(clientName)) {}

SpeechConnection::~SpeechConnection() {
    // Closing does not silence: what was queued is still spoken.
    drop();
}

bool SpeechConnection::ensureOpen() {
    if (m_socket.isOpen()) {
        return true;
    }
    // Starting a server holds the speech thread until it answers, so it is tried once, at the
    // first connection; a server that goes away later comes back by itself or through its
    // socket, and is then found by a plain connect. A server started the way libspeechd's
    // autospawn does belongs to nobody and was seen to outlive the game.
    std::string error;
    bool opened = open(error);
    if (!opened && !m_spawnTried) {
        m_spawnTried = true;
        opened = startServer() && open(error);
    }
    if (!opened) {
        reportFailure(error);
        return false;
    }
    m_failureReported = false;
    // A new connection has nothing of ours queued and owes no reply.
    m_mayHaveQueued = false;
    m_unreadCancelReplies = 0;
    return true;
}

bool SpeechConnection::open(std::string& error) {
    const ServerAddress address = DefaultAddress();
    if (!address.found) {
        error = address.error;
        return false;
    }
    const bool connected = address.local ? m_socket.connectUnix(address.socketPath, error)
                                         : m_socket.connectInet(address.host, address.port, error);
    if (connected && !introduce()) {
        error = "no answer";
        m_socket.close();
        return false;
    }
    return connected;
}

// What libspeechd's own connection says first, sent at once and answered in order: who speaks
// (the user as libspeechd names them, the client, its one component), texts taken as plain text
// rather than markup; then the priority the screen reader speaks at, so our texts queue with its.
bool SpeechConnection::introduce() {
    const std::string greeting = "SET SELF CLIENT_NAME \"" + std::string(g_get_user_name()) + ":" +
                                 m_clientName +
                                 ":main\"\r\n"
                                 "SET SELF SSML_MODE off\r\n"
                                 "SET SELF PRIORITY MESSAGE\r\n";
    if (!m_socket.write(greeting)) {
        return false;
    }
    const bool named = m_socket.readReply() / 100 == 2;
    const bool textMode = m_socket.readReply() != 0;
    const bool priority = m_socket.readReply() != 0;
    return named && textMode && priority;
}

// Only where libspeechd would look by default, and only on a local socket.
bool SpeechConnection::startServer() {
    const ServerAddress address = DefaultAddress();
    return address.local && m_server.start(address.socketPath);
}

void SpeechConnection::drop() {
    m_socket.close();
}

// Its reply is read in front of the next command's.
bool SpeechConnection::sendCancel() {
    if (!m_socket.write("CANCEL SELF\r\n")) {
        return false;
    }
    ++m_unreadCancelReplies;
    m_mayHaveQueued = false;
    return true;
}

// A cancel that the server refused leaves nothing to act on; only a lost connection counts.
bool SpeechConnection::collectCancelReplies() {
    for (; m_unreadCancelReplies > 0; --m_unreadCancelReplies) {
        if (m_socket.readReply() == 0) {
            return false;
        }
    }
    return true;
}

void SpeechConnection::reportFailure(const std::string& reason) {
    if (!m_failureReported) {
        std::fprintf(stderr,
                     "JFWAPI32: cannot reach the speech server (%s); speech is off until it "
                     "answers again.\n",
                     reason.c_str());
        m_failureReported = true;
    }
}

bool SpeechConnection::say(const std::string& text, bool interrupt) {
    if (text.empty()) {
        // Nothing to speak; an interrupt still silences what was queued.
        return interrupt ? cancel() : ensureOpen();
    }
    // A connection whose server went away fails its next write or read; one fresh connection is
    // tried before the request is given up, so that a restarted server is used again at once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!ensureOpen()) {
            return false;
        }
        if ((!interrupt || !m_mayHaveQueued || sendCancel()) && speak(LocaleTextToUtf8(text))) {
            return true;
        }
        drop();
    }
    reportFailure("the connection was lost");
    return false;
}

// SPEAK goes out before the replies owed to earlier cancels are read, so that its own reply
// follows theirs at once.
bool SpeechConnection::speak(const std::string& text) {
    if (!m_socket.write("SPEAK\r\n") || !collectCancelReplies() || m_socket.readReply() != kReceivingData) {
        return false;
    }
    if (!m_socket.write(escapeDots(text) + "\r\n.\r\n") || m_socket.readReply() != kMessageQueued) {
        return false;
    }
    m_mayHaveQueued = true;
    return true;
}

// Nothing is sent while nothing of ours can be queued at the server.
bool SpeechConnection::cancel() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!ensureOpen()) {
            return false;
        }
        if (!m_mayHaveQueued || sendCancel()) {
            return true;
        }
        drop();
    }
    reportFailure("the connection was lost");
    return false;
}
