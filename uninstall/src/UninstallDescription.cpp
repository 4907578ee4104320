#include "uninstall/UninstallDescription.h"

#include "uninstall/UniqueFd.h"

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <cctype>
#include <climits>

namespace {

bool ReadExactly(int fd, char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, buffer + done, size - done);
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

class LineSplitter {
public:
    void Feed(std::string_view bytes) {
        for (const char byte : bytes) {
            if (byte == '\r') {
                m_lines.push_back(std::move(m_current));
                m_current.clear();
            } else if (byte != '\n' && byte != '\0') {
                m_current.push_back(byte);
            }
        }
    }
    // The text after the last CR holds the trailer and is dropped with it.
    std::vector<std::string> Finish() { return std::move(m_lines); }

private:
    std::vector<std::string> m_lines;
    std::string m_current;
};

}  // namespace

long ParseDescriptionSize(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        const int digit = field[i] - '0';
        // Saturates as the C library's conversion does.
        if (value > (LONG_MAX - digit) / 10) {
            return negative ? LONG_MIN : LONG_MAX;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

std::vector<std::string> SplitDescriptionText(std::string_view text) {
    LineSplitter splitter;
    splitter.Feed(text);
    return splitter.Finish();
}

bool ReadUninstallDescription(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) {
        return false;
    }
    const off_t length = ::lseek(file.get(), 0, SEEK_END);
    const auto trailerLength = static_cast<off_t>(DescriptionTrailerLength);
    if (length < trailerLength || ::lseek(file.get(), length - trailerLength, SEEK_SET) < 0) {
        return true;
    }
    std::array<char, DescriptionTrailerLength> trailer{};
    if (!ReadExactly(file.get(), trailer.data(), trailer.size()) ||
        std::string_view(trailer.data(), DescriptionMarker.size()) != DescriptionMarker) {
        return true;
    }
    const long start = ParseDescriptionSize(
        std::string_view(trailer.data() + DescriptionMarker.size(), DescriptionSizeFieldLength));
    // The text lies between the executable and the trailer: an offset outside reads nothing.
    if (start < 0 || start > length - trailerLength || ::lseek(file.get(), start, SEEK_SET) < 0) {
        return true;
    }
    LineSplitter splitter;
    std::array<char, 65536> buffer{};
    ssize_t got = 0;
    while ((got = ::read(file.get(), buffer.data(), buffer.size())) > 0) {
        splitter.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
    lines = splitter.Finish();
    return true;
}
