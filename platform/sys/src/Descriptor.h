#pragma once
// An open file descriptor, closed when it goes out of scope, with the read and write loops that
// short transfers and signals make necessary.
#include <sys/types.h>
#include <cstddef>
#include <string>

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

    // Everything up to the end of the file, appended to `text`.
    bool readAll(std::string& text) const;
    // Exactly `size` bytes from `offset`; false on an error or an earlier end of the file.
    bool readAt(void* buffer, std::size_t size, off_t offset) const;
    bool writeAll(const char* data, std::size_t size) const;
    bool writeAll(const std::string& text) const { return writeAll(text.data(), text.size()); }

private:
    int m_fd;
};
