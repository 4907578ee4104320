#pragma once
// Folders made into what a test needs, for this process and the programs it starts: read-only,
// as on a read-only medium, or a small file system of their own that a test can fill. Mounts
// are made in a mount namespace of this process's own, so nothing of them reaches the rest of
// the machine; undone when the guard goes.
#include <cstddef>
#include <string>

// Read-only by the permission bits for an ordinary user, and for root (whom the bits do not
// stop) by a read-only bind mount.
class ReadOnlyFolder final {
public:
    explicit ReadOnlyFolder(std::string folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // False when neither way is open here (root without the right to mount); `why` says so.
    bool made() const { return m_made; }
    const std::string& why() const { return m_why; }

private:
    std::string m_folder;
    bool m_mounted = false;
    bool m_made = false;
    std::string m_why;
};

// An empty memory file system of `bytes` mounted on `folder` (which is made); root only.
class SmallFileSystem final {
public:
    SmallFileSystem(std::string folder, std::size_t bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool made() const { return m_made; }
    const std::string& why() const { return m_why; }

private:
    std::string m_folder;
    bool m_made = false;
    std::string m_why;
};
