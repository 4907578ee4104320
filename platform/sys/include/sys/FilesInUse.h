#pragma once
// The files that other running processes hold open or have mapped (their programs and
// libraries included), as /proc shows them, read once and then asked for each file. A file in
// use cannot be deleted, as on the platform; processes this user may not inspect are not seen.
#include <sys/types.h>
#include <cstddef>
#include <unordered_set>

#pragma GCC visibility push(default)

class FilesInUse {
public:
    // Every process but the calling one.
    static FilesInUse Read();

    bool Contains(dev_t device, ino_t inode) const;

private:
    struct FileId {
        dev_t device;
        ino_t inode;
        bool operator==(const FileId&) const = default;
    };
    struct FileIdHash {
        std::size_t operator()(const FileId& id) const;
    };
    void Add(dev_t device, ino_t inode) { m_files.insert({device, inode}); }

    std::unordered_set<FileId, FileIdHash> m_files;
};

#pragma GCC visibility pop
