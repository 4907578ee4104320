#include "uninstall/IniFile.h"

#include "sys/WholeFile.h"
#include "uninstall/PathText.h"
#include "uninstall/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The mode the new file gets: that of the file it replaces, else an ordinary file's.
mode_t ReplacementMode(const std::string& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        return info.st_mode & 07777;
    }
    return 0644;
}

// Every byte of the file (NULs and what follows them included); empty for a missing file;
// nothing for one that exists but cannot be read, which an edit must not mistake for an empty
// file and overwrite.
std::optional<std::string> ReadExistingFile(const std::string& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error) && !error) {
        return std::string();
    }
    return ReadWholeFile(file);
}

}  // namespace

std::string ReadIniFileText(const std::string& file) {
    std::string text = ReadExistingFile(file).value_or("");
    const std::string::size_type nul = text.find('\0');
    if (nul != std::string::npos) {
        text.resize(nul);
    }
    return text;
}

bool WriteWholeFile(const std::string& text, const std::string& file) {
    std::string temporary = file + ".XXXXXX";
    UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd) {
        return false;
    }
    const bool written = ::fchmod(fd.get(), ReplacementMode(file)) == 0 && WriteAll(fd.get(), text) &&
                         ::fsync(fd.get()) == 0 && fd.close() &&
                         std::rename(temporary.c_str(), file.c_str()) == 0;
    if (!written) {
        ::unlink(temporary.c_str());
    }
    return written;
}

std::string InsertIniEntry(std::string text, const std::string& section, const std::string& key,
                           const std::string& value) {
    std::string line;
    line.append(key).append("=").append(value);
    const std::string upper = ToUpperPath(text);
    std::string header;
    header.append("[").append(ToUpperPath(section)).append("]");
    const std::string::size_type at = upper.find(header);
    if (at == std::string::npos) {
        return text.append("\r\n[").append(section).append("]\r\n").append(line);
    }
    const std::string::size_type next = upper.find('[', at + header.size());
    if (next == std::string::npos) {
        return text.append("\r\n").append(line);
    }
    line.insert(0, "\r\n").append("\r\n");
    return text.insert(next, line);
}

bool AddIniEntry(const std::string& section, const std::string& key, const std::string& value,
                 const std::string& file) {
    // The edit works on every byte the file holds: a rewrite from the text before a NUL would
    // lose whatever other programs listed after it.
    const std::optional<std::string> text = ReadExistingFile(file);
    return text && WriteWholeFile(InsertIniEntry(*text, section, key, value), file);
}
