#include "Descriptor.h"

#include <unistd.h>
#include <cerrno>

Descriptor::~Descriptor() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool Descriptor::readAll(std::string& text) const {
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(m_fd, block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0;
        }
        text.append(block, static_cast<std::size_t>(got));
    }
}

bool Descriptor::readAt(void* buffer, std::size_t size, off_t offset) const {
    auto* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t got = ::pread(m_fd, bytes, size, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

bool Descriptor::writeAll(const char* data, std::size_t size) const {
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}
