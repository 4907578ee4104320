#include "SpeechConnection.h"

#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <vector>
#include <cstdlib>
#include <langinfo.h>



namespace {

// The game hands over text in the locale's encoding; the server takes UTF-8.
std::string toUtf8(const std::string& text) {
    const char* codeset = nl_langinfo(CODESET);
    if (!codeset || std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0) {
        return text;
    }
    iconv_t cd = iconv_open("UTF-8", codeset);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return text;
    }
    std::vector<char> out(text.size() * 4 + 4);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1)) {
        return text;
    }
    return std::string(out.data(), out.size() - outLeft);
}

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

bool startsWith(const char* reply, const char* code) {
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
    // Starting a server holds the speech thread until the started process is done, so it is
    // tried once, at the first connection; a server that goes away later comes back by itself
    // or through its socket, and is then found by a plain connect.
    char* error = nullptr;
    const int autospawn = m_spawnTried ? 0 : 1;
    m_spawnTried = true;
    m_connection = spd_open2(m_clientName.c_str(), "main", nullptr, SPD_MODE_THREADED, nullptr,
                             autospawn, &error);
    if (!m_connection) {
        reportFailure(error ? error : "no answer");
        std::free(error);
        return false;
    }
    std::free(error);
    spd_set_data_mode(m_connection, SPD_DATA_TEXT);
    // The priority the screen reader speaks at: our texts queue with its speech.
    spd_execute_command(m_connection, "SET SELF PRIORITY MESSAGE");
    m_failureReported = false;
    return true;
}

void SpeechConnection::drop() {
    if (m_connection) {
        spd_close(m_connection);
        m_connection = nullptr;
    }
}

void SpeechConnection::reportFailure(const std::string& reason) {
    if (!m_failureReported) {
        std::fprintf(stderr, "JFWAPI32: cannot reach the speech server (%s); speech is off until it "
                             "answers again.\n", reason.c_str());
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
        if (interrupt) {
            spd_cancel(m_connection);
        }
        if (speak(toUtf8(text))) {
            return true;
        }
        drop();
    }
    reportFailure("the connection was lost");
    return false;
}

bool SpeechConnection::speak(const std::string& text) {
    char* reply = nullptr;
    if (spd_execute_command_with_reply(m_connection, "SPEAK", &reply) < 0 || !startsWith(reply, "230")) {
        std::free(reply);
        return false;
    }
    std::free(reply);
    std::free(spd_send_data(m_connection, escapeDots(text).c_str(), SPD_NO_REPLY));
    reply = spd_send_data(m_connection, "\r\n.\r\n", SPD_WAIT_REPLY);
    const bool queued = startsWith(reply, "225");
    std::free(reply);
    return queued;
}

bool SpeechConnection::cancel() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!ensureOpen()) {
            return false;
        }
        if (spd_cancel(m_connection) == 0) {
            return true;
        }
        drop();
    }
    reportFailure("the connection was lost");
    return false;
}
