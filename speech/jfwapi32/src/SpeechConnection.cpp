#include "SpeechConnection.h"

#include "LocaleText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// A reply starts with its three-digit code; none when the connection gave out.
bool hasCode(const char* reply, const char* code) {
    return reply && std::strncmp(reply, code, std::strlen(code)) == 0;
}

}  // namespace

SpeechConnection::SpeechConnection(std::string clientName) : m_clientName(std::move(clientName)) {}

SpeechConnection::~SpeechConnection() {
    // Closing does not silence: what was queued is still spoken.
    drop();
}

bool SpeechConnection::ensureOpen() {
    if (m_connection) {
        return true;
    }
    // Starting a server holds the speech thread until it answers, so it is tried once, at the
    // first connection; a server that goes away later comes back by itself or through its
    // socket, and is then found by a plain connect. The library's own autospawn is never used:
    // the server it starts belongs to nobody and was seen to outlive the game.
    std::string error;
    m_connection = open(error);
    if (!m_connection && !m_spawnTried) {
        m_spawnTried = true;
        if (startServer()) {
            m_connection = open(error);
        }
    }
    if (!m_connection) {
        reportFailure(error);
        return false;
    }
    spd_set_data_mode(m_connection, SPD_DATA_TEXT);
    // The priority the screen reader speaks at: our texts queue with its speech.
    spd_execute_command(m_connection, "SET SELF PRIORITY MESSAGE");
    m_failureReported = false;
    m_mayHaveQueued = false;
    return true;
}

SPDConnection* SpeechConnection::open(std::string& error) {
    char* reason = nullptr;
    // Single mode: no reader thread of the library's own; every call here waits for its reply.
    SPDConnection* connection =
        spd_open2(m_clientName.c_str(), "main", nullptr, SPD_MODE_SINGLE, nullptr, 0, &reason);
    error = reason ? reason : "no answer";
    std::free(reason);
    return connection;
}

// Only where the library would look by default, and only on a local socket.
bool SpeechConnection::startServer() {
    char* reason = nullptr;
    SPDConnectionAddress* address = spd_get_default_address(&reason);
    std::free(reason);
    if (!address) {
        return false;
    }
    const bool local = address->method == SPD_METHOD_UNIX_SOCKET && address->unix_socket_name;
    const std::string socketPath = local ? address->unix_socket_name : "";
    SPDConnectionAddress__free(address);
    return local && m_server.start(socketPath);
}

void SpeechConnection::drop() {
    if (m_connection) {
        spd_close(m_connection);
        m_connection = nullptr;
    }
}

// The server refuses no cancel of a client's own messages: a failure means the connection is lost.
bool SpeechConnection::sendCancel() {
    if (spd_cancel(m_connection) != 0) {
        return false;
    }
    m_mayHaveQueued = false;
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
    // A connection whose server went away answers -1; one fresh connection is tried before the
    // request is given up, so that a restarted server is used again at once.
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

bool SpeechConnection::speak(const std::string& text) {
    char* reply = nullptr;
    const bool ready =
        spd_execute_command_with_reply(m_connection, "SPEAK", &reply) == 0 && hasCode(reply, "230");
    std::free(reply);
    if (!ready) {
        return false;
    }
    reply = spd_send_data(m_connection, (escapeDots(text) + "\r\n.\r\n").c_str(), SPD_WAIT_REPLY);
    const bool queued = hasCode(reply, "225");
    std::free(reply);
    if (queued) {
        m_mayHaveQueued = true;
    }
    return queued;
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
