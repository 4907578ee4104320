#pragma once
// Makes a folder read-only for this process and the programs it starts, as a read-only medium
// would be: by its permission bits for an ordinary user, and for root (whom the bits do not
// stop) by a read-only bind mount in a mount namespace of this process's own. Writable again
// when the guard goes.
#include <string>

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
