#include "uninstall/TempCopy.h"

#include "sys/Files.h"
#include "sys/System.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

constexpr mode_t TempCopyMode = 0700;  // the owner must be able to start it; nobody else may touch it

std::string ErrnoText() {
    return std::strerror(errno);
}

bool CopyBytes(int from, int to) {
    std::array<char, 1 << 16> buffer{};
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got == 0) {
            return true;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t wrote = ::write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            if (wrote <= 0) {
                return false;
            }
            done += wrote;
        }
    }
}

}  // namespace

std::string TempCopyCandidate(const std::string& folder, DWORD number) {
    std::string name = folder;
    if (name.empty() || name.back() != '/') {
        name += '/';
    }
    return name + "~qz" + std::to_string(static_cast<std::int32_t>(number)) + ".EXE";
}

std::optional<TempCopyName> MakeTempCopyName(const std::string& folder, DWORD firstNumber,
                                             std::string& failure) {
    DWORD number = firstNumber;
    for (int tries = 0; tries < TempCopyCandidates; ++tries, ++number) {
        std::string name = TempCopyCandidate(folder, number);
        // O_EXCL with O_NOFOLLOW: an existing file or a planted link is skipped, never opened.
        UniqueFd file(
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, TempCopyMode));
        if (file) {
            if (::fchmod(file.get(), TempCopyMode) != 0) {
                failure = "Cannot set the permissions of the temporary copy " + name + ": " + ErrnoText();
                ::unlink(name.c_str());
                return std::nullopt;
            }
            return TempCopyName{std::move(name), std::move(file)};
        }
        if (errno != EEXIST) {
            failure = "Cannot create the temporary copy " + name + ": " + ErrnoText();
            return std::nullopt;
        }
    }
    failure = "Cannot create a temporary copy of the uninstaller: all " + std::to_string(TempCopyCandidates) +
              " names tried in " + folder + " are taken.";
    return std::nullopt;
}

std::optional<TempCopyName> MakeTempCopyName(std::string& failure) {
    return MakeTempCopyName(TempFolder(), GetTickCount(), failure);
}

bool WriteTempCopy(const std::string& source, TempCopyName& copy, std::string& failure) {
    UniqueFd from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    const bool copied = from && CopyBytes(from.get(), copy.file.get());
    if (!copied) {
        failure = "Cannot copy " + source + " to " + copy.path + ": " + ErrnoText();
    }
    // The copy must be closed before it can be started: a file open for writing cannot run.
    if (!copy.file.close() && copied) {
        failure = "Cannot write the temporary copy " + copy.path + ": " + ErrnoText();
        ::unlink(copy.path.c_str());
        return false;
    }
    if (!copied) {
        ::unlink(copy.path.c_str());
    }
    return copied;
}
