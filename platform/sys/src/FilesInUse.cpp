#include "sys/FilesInUse.h"

#include "Descriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

namespace {

bool IsProcessId(const char* name) {
    if (*name == '\0') {
        return false;
    }
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return false;
        }
    }
    return true;
}

// Calls `each` with every entry name of the open folder `folder` but "." and ".."; closes it.
template <class Each>
void ForEachEntry(int folder, Each each) {
    DIR* dir = ::fdopendir(folder);
    if (dir == nullptr) {
        ::close(folder);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            each(entry->d_name);
        }
    }
    ::closedir(dir);
}

// The path of each file mapping in a maps file: the text after the inode field, when the inode
// is not 0. A deleted file's path ends in " (deleted)" and no longer names it.
template <class Each>
void ForEachMappedPath(const std::string& maps, Each each) {
    std::size_t line = 0;
    while (line < maps.size()) {
        std::size_t end = maps.find('\n', line);
        if (end == std::string::npos) {
            end = maps.size();
        }
        const std::size_t path = maps.find('/', line);
        if (path < end) {
            each(std::string(maps, path, end - path));
        }
        line = end + 1;
    }
}

}  // namespace

std::size_t FilesInUse::FileIdHash::operator()(const FileId& id) const {
    return std::hash<ino_t>()(id.inode) ^ (std::hash<dev_t>()(id.device) << 1);
}

FilesInUse FilesInUse::Read() {
    FilesInUse inUse;
    const Descriptor proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!proc.valid()) {
        return inUse;
    }
    const std::string self = std::to_string(::getpid());
    std::unordered_set<std::string> mappedPaths;
    ForEachEntry(::dup(proc.get()), [&](const char* pid) {
        if (!IsProcessId(pid) || self == pid) {
            return;
        }
        const Descriptor process(::openat(proc.get(), pid, O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!process.valid()) {
            return;
        }
        const int fds = ::openat(process.get(), "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fds >= 0) {
            ForEachEntry(fds, [&](const char* fd) {
                struct stat info {};
                // Following the descriptor's link reaches the open file itself, named or not.
                if (::fstatat(fds, fd, &info, 0) == 0 && !S_ISDIR(info.st_mode)) {
                    inUse.Add(info.st_dev, info.st_ino);
                }
            });
        }
        const Descriptor maps(::openat(process.get(), "maps", O_RDONLY | O_CLOEXEC));
        std::string text;
        if (maps.valid() && maps.readAll(text)) {
            ForEachMappedPath(text, [&](std::string path) { mappedPaths.insert(std::move(path)); });
        }
    });
    // The maps name a file's device as the file system below an overlay sees it; a stat of the
    // path gives the identity a deletion sees. Each path is looked at once, however many map it.
    for (const std::string& path : mappedPaths) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0) {
            inUse.Add(info.st_dev, info.st_ino);
        }
    }
    return inUse;
}

bool FilesInUse::Contains(dev_t device, ino_t inode) const {
    return m_files.count({device, inode}) != 0;
}
