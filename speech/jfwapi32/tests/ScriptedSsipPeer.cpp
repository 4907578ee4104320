/*
 * Plays the server's side over plain blocking sockets, with poll giving the waits for the client
 * their time limits. The listener lives from construction to shutDown, while accept replaces the
 * client socket each time. Received bytes gather in one buffer, from which line cuts whole lines;
 * hangUp empties it, so nothing from one connection is read as part of the next.
 */
#include "ScriptedSsipPeer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>

namespace {

int Listen(const std::string& socketPath, int& port) {
    const bool local = !socketPath.empty();
    const int fd = ::socket(local ? AF_UNIX : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un unixAddress{};
    sockaddr_in inetAddress{};
    bool bound = false;
    // Strictly less leaves room for the terminating zero; a longer path stays unbound and ends in
    // -1.
    if (local && socketPath.size() < sizeof unixAddress.sun_path) {
        unixAddress.sun_family = AF_UNIX;
        std::memcpy(unixAddress.sun_path, socketPath.c_str(), socketPath.size() + 1);
        bound = ::bind(fd, reinterpret_cast<sockaddr*>(&unixAddress), sizeof unixAddress) == 0;
    } else if (!local) {
        inetAddress.sin_family = AF_INET;
        inetAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof inetAddress;
        // The port is still zero here, so the system picks a free one and getsockname reads it
        // back.
        bound = ::bind(fd, reinterpret_cast<sockaddr*>(&inetAddress), sizeof inetAddress) == 0 &&
                ::getsockname(fd, reinterpret_cast<sockaddr*>(&inetAddress), &size) == 0;
        port = ntohs(inetAddress.sin_port);
    }
    if (fd >= 0 && (!bound || ::listen(fd, 4) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool Readable(int fd, std::chrono::milliseconds timeout) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(timeout.count())) == 1;
}

}  // namespace

ScriptedSsipPeer::ScriptedSsipPeer(const std::string& socketPath) : m_listener(Listen(socketPath, m_port)) {}

ScriptedSsipPeer::~ScriptedSsipPeer() {
    shutDown();
}

bool ScriptedSsipPeer::accept(std::chrono::milliseconds timeout) {
    if (m_listener < 0 || !Readable(m_listener, timeout)) {
        return false;
    }
    // Only after a new connection is waiting, so a time-out leaves the current one open.
    hangUp();
    m_client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    return m_client >= 0;
}

std::optional<std::string> ScriptedSsipPeer::line(std::chrono::milliseconds timeout) {
    // One deadline for the whole line, however many pieces it arrives in.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t end = 0;
    while ((end = m_pending.find("\r\n")) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        char chunk[4096];
        // Time left must be positive: poll takes a negative time-out as waiting without end.
        const ssize_t n = m_client >= 0 && left.count() > 0 && Readable(m_client, left)
                              ? ::recv(m_client, chunk, sizeof chunk, 0)
                              : 0;
        if (n <= 0) {
            return std::nullopt;
        }
        m_pending.append(chunk, static_cast<std::size_t>(n));
    }
    std::string result = m_pending.substr(0, end);
    // Drops the "\r\n" too: from "SPEAK\r\n.\r\n" it returns "SPEAK" and keeps ".\r\n" for the
    // next call.
    m_pending.erase(0, end + 2);
    return result;
}

void ScriptedSsipPeer::send(std::string_view bytes) {
    while (m_client >= 0 && !bytes.empty()) {
        // Without MSG_NOSIGNAL, a client that has closed would end the test process with SIGPIPE.
        const ssize_t n = ::send(m_client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void ScriptedSsipPeer::hangUp() {
    if (m_client >= 0) {
        ::close(m_client);
        m_client = -1;
    }
    m_pending.clear();
}

void ScriptedSsipPeer::shutDown() {
    hangUp();
    if (m_listener >= 0) {
        ::close(m_listener);
        m_listener = -1;
    }
}
