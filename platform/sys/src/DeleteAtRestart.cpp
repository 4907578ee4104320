#include "sys/DeleteAtRestart.h"

#include "Descriptor.h"
#include "PosixError.h"
#include "sys/Environment.h"
#include "sys/Errors.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr const char* PlatformFileName = "pav-delete-at-restart.conf";

// Opens the platform's file and holds an exclusive lock on it. A writer replaces the file by
// rename, so a lock won on a file that is no longer the one under the name is retried.
int OpenLocked(const std::string& file) {
    for (;;) {
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            return -1;
        }
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &held) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EINTR) {
                continue;
            }
            errno = error;
            return -1;
        }
        const bool stillNamed = ::stat(file.c_str(), &named) == 0;
        if (stillNamed && held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
            return fd;
        }
        const int error = stillNamed ? 0 : errno;
        ::close(fd);
        // Replaced (or removed) by another writer while we waited: lock the file now there.
        if (error != 0 && error != ENOENT) {
            errno = error;
            return -1;
        }
    }
}

// Undoes one level of TmpfilesRemovalLine's escapes: `escape` followed by itself or by one of
// `special` stands for that character, and none of them stands alone. False for text that level
// never writes, so that a line of another writer is never misread.
bool Unescape(std::string_view text, char escape, std::string_view special, std::string& out) {
    const auto isSpecial = [special](char c) { return special.find(c) != std::string_view::npos; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == escape) {
            if (++i == text.size() || (text[i] != escape && !isSpecial(text[i]))) {
                return false;
            }
        } else if (isSpecial(text[i])) {
            return false;
        }
        out += text[i];
    }
    return true;
}

bool IsGone(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

// True when the line removes a file that is no longer there: it ran at a start already, or its
// file went another way, and it only lengthens the list. A line of another form, or whose file
// cannot be looked at, is kept.
bool RemovesAFileThatIsGone(const std::string& line) {
    const std::string path = TmpfilesRemovalPath(line);
    return !path.empty() && IsGone(path);
}

// The text with the lines of files already gone dropped and `line` in it once (where it stood,
// or added at the end); an empty `line` adds nothing.
std::string WithLine(const std::string& text, const std::string& line) {
    std::string kept;
    bool listed = line.empty();
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string existing = text.substr(from, end - from);
        if (existing == line ? !std::exchange(listed, true) : !RemovesAFileThatIsGone(existing)) {
            kept += existing + "\n";
        }
        from = end + 1;
    }
    return listed ? kept : kept + line + "\n";
}

// Writes `text` to a new file beside `file`, makes it durable and renames it over `file`: a
// reader or a crash sees the old content or the new, never a part.
bool ReplaceAtomically(const std::string& folder, const std::string& file, const std::string& text) {
    std::string temporary = folder + "/." + PlatformFileName + ".XXXXXX";
    Descriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (out.get() < 0) {
        return FailWithErrno(errno, "Cannot create a file in", folder);
    }
    if (!out.writeAll(text) || ::fchmod(out.get(), 0644) != 0 || ::fsync(out.get()) != 0 ||
        ::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return FailWithErrno(error, "Cannot write", file);
    }
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
    return true;
}

}  // namespace

std::string TmpfilesFolder() {
    std::string folder = EnvironmentValue("PAV_TMPFILES_DIR");
    if (!folder.empty()) {
        return folder;
    }
    if (::geteuid() == 0) {
        return "/etc/tmpfiles.d";
    }
    std::string config = EnvironmentValue("XDG_CONFIG_HOME");
    if (config.empty()) {
        config = EnvironmentValue("HOME") + "/.config";
    }
    return config + "/user-tmpfiles.d";
}

std::string TmpfilesFile() {
    return TmpfilesFolder() + "/" + PlatformFileName;
}

std::string TmpfilesRemovalLine(const std::string& path) {
    // Inside double quotes a backslash takes the next character as it is; the path is then
    // expanded for `%` specifiers and matched as a glob pattern, whose own escape is a backslash.
    std::string line = "r! \"";
    for (const char c : path) {
        switch (c) {
        case '\n':
        case '\0': return std::string();
        case '%': line += "%%"; break;
        case '"': line += "\\\""; break;
        case '\\': line += "\\\\\\\\"; break;
        case '*':
        case '?':
        case '[':
        case ']':
        case '{':
        case '}':
            line += "\\\\";
            line += c;
            break;
        default: line += c;
        }
    }
    return line + "\"";
}

std::string TmpfilesRemovalPath(const std::string& line) {
    constexpr std::string_view Start = "r! \"";
    if (line.size() < Start.size() + 1 || !line.starts_with(Start) || line.back() != '"') {
        return std::string();
    }
    // The line is read as it was written, in the reverse order: quotes, then `%%`, then globs.
    std::string quoted;
    std::string specified;
    std::string path;
    const std::string_view field =
        std::string_view(line).substr(Start.size(), line.size() - Start.size() - 1);
    if (!Unescape(field, '\\', "\"", quoted) || !Unescape(quoted, '%', "", specified) ||
        !Unescape(specified, '\\', "*?[]{}", path)) {
        return std::string();
    }
    return path;
}

bool ScheduleBootRemoval(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
    std::string target = absolute.string();
    while (target.size() > 1 && target.back() == '/') {
        target.pop_back();
    }
    const std::string line = error || path.empty() ? std::string() : TmpfilesRemovalLine(target);
    if (line.empty()) {
        return FailWith(ERROR_INVALID_PARAMETER, "Cannot schedule the removal at the next start of", path);
    }
    const std::string folder = TmpfilesFolder();
    std::filesystem::create_directories(folder, error);
    if (error) {
        return FailWithErrno(error.value(), "Cannot create the folder", folder);
    }
    const std::string file = TmpfilesFile();
    Descriptor locked(OpenLocked(file));
    std::string text;
    if (!locked.valid() || !locked.readAll(text)) {
        return FailWithErrno(errno, "Cannot read", file);
    }
    // A file that is gone already has nothing left to remove at the start: its line would only
    // be dropped again by the next writer.
    const std::string updated = WithLine(text, IsGone(target) ? std::string() : line);
    if (updated.empty()) {
        // The lock is held on the file being removed: a writer waiting for it opens the name anew.
        return ::unlink(file.c_str()) == 0 || errno == ENOENT || FailWithErrno(errno, "Cannot remove", file);
    }
    if (updated == text) {
        return true;
    }
    return ReplaceAtomically(folder, file, updated);
}
