#include "uninstall/TempCopy.h"

#include "sys/Files.h"
#include "sys/System.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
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

std::string TempCopyParent(const std::string& temp, const std::string& runtime) {
    for (std::string folder : {temp, runtime}) {
        while (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
        struct statvfs mount {};
        if (IsTrustedFolder(folder, StickyFolder::Accepted) && ::statvfs(folder.c_str(), &mount) == 0 &&
            (mount.f_flag & ST_NOEXEC) == 0) {
            return folder;
        }
    }
    return std::string();
}

std::optional<TempCopyName> MakeTempCopyName(const std::string& parent, DWORD number, std::string& failure) {
    // mkdtemp makes the folder with mode 0700 under a name nobody can have taken first.
    std::string folder = parent + (parent.ends_with('/') ? "" : "/") + "pavuninstall.XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        failure = "Cannot create a folder for the temporary copy of the uninstaller in " + parent + ": " +
                  ErrnoText();
        return std::nullopt;
    }
    std::string name = TempCopyCandidate(folder, number);
    // The folder is ours alone; O_EXCL and O_NOFOLLOW all the same, so nothing is ever opened
    // that this call did not create.
    UniqueFd file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, TempCopyMode));
    if (!file || ::fchmod(file.get(), TempCopyMode) != 0) {
        failure = "Cannot create the temporary copy " + name + ": " + ErrnoText();
        ::unlink(name.c_str());
        ::rmdir(folder.c_str());
        return std::nullopt;
    }
    return TempCopyName{std::move(folder), std::move(name), std::move(file)};
}

std::optional<TempCopyName> MakeTempCopyName(std::string& failure) {
    const std::string parent = TempCopyParent(TempFolder(), RuntimeFolder());
    if (parent.empty()) {
        failure = "Cannot create a temporary copy of the uninstaller: neither the temporary folder " +
                  TempFolder() + " nor the runtime folder is one that only you and the administrator can "
                  "change and that programs may run from.";
        return std::nullopt;
    }
    return MakeTempCopyName(parent, GetTickCount(), failure);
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
        RemoveTempCopy(copy);
        return false;
    }
    if (!copied) {
        RemoveTempCopy(copy);
    }
    return copied;
}

void RemoveTempCopy(const TempCopyName& copy) {
    ::unlink(copy.path.c_str());
    ::rmdir(copy.folder.c_str());
}
