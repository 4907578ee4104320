#include "SsipSocket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

// Replies are a few short lines; a longer line means the peer does not speak the protocol, and
// reading on would only grow the buffer for it.
constexpr std::size_t kLongestLine = 64 * 1024;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "225-1" or "225 OK MESSAGE QUEUED": a code, then '-' on every line of a reply but its last.
bool IsReplyLine(const std::string& line) {
    return line.size() >= 4 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]) &&
           (line[3] == ' ' || line[3] == '-');
}

std::string Reason(const char* what, const std::string& where, int error) {
    return std::string(what) + " " + where + ": " + std::strerror(error);
}

}  // namespace

bool SsipSocket::connectUnix(const std::string& path, std::string& error) {
    close();
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        error = "no usable socket path \"" + path + "\"";
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = Reason("cannot make a socket for", path, errno);
        return false;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = Reason("cannot connect to", path, errno);
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool SsipSocket::connectInet(const std::string& host, int port, std::string& error) {
    close();
    const std::string where = host + ":" + std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int lookup = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (lookup != 0) {
        error = "cannot find " + where + ": " + ::gai_strerror(lookup);
        return false;
    }
    int lastError = ECONNREFUSED;
    for (const addrinfo* candidate = found; candidate && m_fd < 0; candidate = candidate->ai_next) {
        const int fd =
            ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC, candidate->ai_protocol);
        if (fd < 0) {
            lastError = errno;
        } else if (::connect(fd, candidate->ai_addr, candidate->ai_addrlen) != 0) {
            lastError = errno;
            ::close(fd);
        } else {
            m_fd = fd;
        }
    }
    ::freeaddrinfo(found);
    if (m_fd < 0) {
        error = Reason("cannot connect to", where, lastError);
        return false;
    }
    // A command written while an earlier one's reply is still on its way must go out at once, not
    // wait for that reply's acknowledgement.
    const int on = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return true;
}

void SsipSocket::close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_pending.clear();
}

bool SsipSocket::write(std::string_view data) {
    while (m_fd >= 0 && !data.empty()) {
        // A server gone away must fail the write, not raise SIGPIPE in whichever thread writes.
        const ssize_t n = ::send(m_fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return m_fd >= 0;
}

int SsipSocket::readReply() {
    std::string line;
    do {
        if (!readLine(line) || !IsReplyLine(line)) {
            return 0;
        }
    } while (line[3] == '-');
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

// One line without its end ("\r\n", or a lone "\n").
bool SsipSocket::readLine(std::string& line) {
    std::size_t end = 0;
    while ((end = m_pending.find('\n')) == std::string::npos) {
        if (m_fd < 0 || m_pending.size() > kLongestLine) {
            return false;
        }
        char chunk[4096];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        m_pending.append(chunk, static_cast<std::size_t>(n));
    }
    line.assign(m_pending, 0, end > 0 && m_pending[end - 1] == '\r' ? end - 1 : end);
    m_pending.erase(0, end + 1);
    return true;
}
