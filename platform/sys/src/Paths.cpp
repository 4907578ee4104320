#include "PosixError.h"
#include "sys/Environment.h"
#include "sys/Errors.h"
#include "sys/Files.h"
#include "sys/Module.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

// Copies `text` with its NUL when it fits. Returns its length, or the size it needs (NUL
// included) with ERROR_INSUFFICIENT_BUFFER, as the platform's folder queries do.
DWORD CopyOrNeeded(const std::string& text, char* buffer, DWORD bufferSize) {
    if (buffer == nullptr || text.size() + 1 > bufferSize) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return static_cast<DWORD>(text.size() + 1);
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

// Copies `text` with its NUL when it fits and returns its length; else 0 with
// ERROR_INSUFFICIENT_BUFFER, for the calls that never hand out a truncated path.
DWORD CopyIfFits(const std::string& text, char* buffer, DWORD bufferSize, const std::string& what) {
    if (buffer == nullptr || text.size() + 1 > bufferSize) {
        FailWith(ERROR_INSUFFICIENT_BUFFER, "No room for " + what, text);
        return 0;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

// The text of the link `link`, however long; empty when it cannot be read.
std::string LinkText(const char* link) {
    std::string text(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(link, text.data(), text.size());
        if (length < 0) {
            return std::string();
        }
        if (static_cast<std::size_t>(length) < text.size()) {
            text.resize(static_cast<std::size_t>(length));
            return text;
        }
        // It filled the buffer, so it may have been cut short.
        text.resize(text.size() * 2);
    }
}

// For a program whose file was deleted or replaced since it started, the kernel gives the old
// path with " (deleted)" after it: a path that names some other file or none. A program whose
// own name ends so is told apart by being the running image.
bool NamesRunningImage(const std::string& path) {
    if (!path.ends_with(" (deleted)")) {
        return true;
    }
    struct stat running {};
    struct stat named {};
    return ::stat("/proc/self/exe", &running) == 0 && ::stat(path.c_str(), &named) == 0 &&
           running.st_dev == named.st_dev && running.st_ino == named.st_ino;
}

// Empty when the program's path is not known.
std::string RunningProgramPath() {
    std::string path = LinkText("/proc/self/exe");
    return path.starts_with('/') && NamesRunningImage(path) ? path : std::string();
}

}  // namespace

// A relative XDG_DATA_HOME or HOME would put the user's data under whatever folder the program
// was started in: such values are ignored, as the base-directory rules ask, and the account's
// own home folder is used instead.
std::string XdgDataHome() {
    const std::string data = EnvironmentValue("XDG_DATA_HOME");
    if (data.starts_with('/')) {
        return data;
    }
    std::string home = EnvironmentValue("HOME");
    if (!home.starts_with('/')) {
        const passwd* account = getpwuid(getuid());
        home = account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "";
    }
    return home.starts_with('/') ? home + "/.local/share" : std::string();
}

// Read once, at the first call: start-up asks many times (the module table, module searches,
// the application's folder), and a later move of the file does not change where the program was
// started from.
std::string ProgramPath() {
    static const std::string path = RunningProgramPath();
    return path;
}

std::string ProgramFolder() {
    const std::string path = ProgramPath();
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return std::string();
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string TempFolder() {
    std::string folder = EnvironmentValue("TMPDIR");
    if (folder.empty()) {
        folder = "/tmp";
    }
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string WindowsFolder() {
    std::string folder = EnvironmentValue("PAV_WINDOWS_DIR");
    if (folder.empty()) {
        const std::string data = XdgDataHome();
        if (data.empty()) {
            return data;  // no home folder: nothing is made at the root in its place
        }
        folder = data + "/pav/windows";
    }
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    // Callers write WININIT.INI into it without creating it first, as they may on the platform.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::string RuntimeFolder() {
    std::string folder = EnvironmentValue("XDG_RUNTIME_DIR");
    if (!folder.empty()) {
        return folder;
    }
    folder = "/run/user/" + std::to_string(::geteuid());
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? folder : std::string();
}

bool IsTrustedFolder(const std::string& folder, StickyFolder itself) {
    if (folder.empty() || folder.front() != '/') {
        return false;
    }
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(folder.c_str(), nullptr), &std::free);
    if (!resolved) {
        return false;
    }
    const uid_t caller = ::geteuid();
    std::filesystem::path step = resolved.get();
    for (bool first = true;; first = false) {
        struct stat info {};
        if (::lstat(step.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            (info.st_uid != caller && info.st_uid != 0)) {
            return false;
        }
        const bool sharedSticky = (info.st_mode & S_ISVTX) != 0 && (!first || itself == StickyFolder::Accepted);
        if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !sharedSticky) {
            return false;
        }
        if (step == step.root_path()) {
            return true;
        }
        step = step.parent_path();
    }
}

DWORD GetTempPath(DWORD bufferSize, char* buffer) {
    return CopyOrNeeded(TempFolder(), buffer, bufferSize);
}

UINT GetWindowsDirectory(char* buffer, UINT bufferSize) {
    return CopyOrNeeded(WindowsFolder(), buffer, bufferSize);
}

DWORD GetShortPathName(const std::string& longPath, char* buffer, DWORD bufferSize) {
    struct stat info {};
    if (longPath.empty() || ::stat(longPath.c_str(), &info) != 0) {
        FailWithErrno(longPath.empty() ? ENOENT : errno, "Cannot find", longPath);
        return 0;
    }
    // As on the platform, a buffer too small is told the size it needs, so no length is too long.
    return CopyOrNeeded(longPath, buffer, bufferSize);
}

DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD bufferSize) {
    const std::string path = module == nullptr ? ProgramPath() : ModulePath(module);
    if (path.empty()) {
        return 0;
    }
    return CopyIfFits(path, buffer, bufferSize, "the module path");
}
