#include "sys/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace {

// Owns a descriptor opened for reading, so every way out closes it.
class ReadDescriptor {
public:
    explicit ReadDescriptor(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ReadDescriptor(const ReadDescriptor&) = delete;
    ReadDescriptor& operator=(const ReadDescriptor&) = delete;
    ~ReadDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Reads until `size` bytes or the end of the file; the count read, or -1 on an error.
ssize_t ReadUpTo(int fd, char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, buffer + done, size - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
    const ReadDescriptor file(path);
    struct stat info {};
    // A folder opens like a file here but has no bytes to give.
    if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0) {
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return std::nullopt;
    }
    // The size is a first guess only: a file of /proc says 0, and a file may grow while read.
    std::string bytes;
    std::size_t capacity = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 4096;
    for (;;) {
        const std::size_t done = bytes.size();
        bytes.resize(capacity);
        const ssize_t got = ReadUpTo(file.fd(), bytes.data() + done, capacity - done);
        if (got < 0) {
            return std::nullopt;
        }
        bytes.resize(done + static_cast<std::size_t>(got));
        if (bytes.size() < capacity) {
            return bytes;
        }
        capacity *= 2;
    }
}

bool ReadFileStart(const std::string& path, char* buffer, std::size_t size) {
    const ReadDescriptor file(path);
    return file.fd() >= 0 && ReadUpTo(file.fd(), buffer, size) == static_cast<ssize_t>(size);
}
