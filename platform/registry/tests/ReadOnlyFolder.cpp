#include "ReadOnlyFolder.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

ReadOnlyFolder::ReadOnlyFolder(std::string folder) : m_folder(std::move(folder)) {
    if (::geteuid() != 0) {
        m_made = ::chmod(m_folder.c_str(), 0555) == 0;
        m_why = m_made ? "" : std::string("chmod: ") + std::strerror(errno);
        return;
    }
    // Private mounts, so that nothing of this reaches the rest of the machine.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(m_folder.c_str(), m_folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        m_why = std::string("root may not mount here: ") + std::strerror(errno);
        return;
    }
    m_mounted = true;
    m_made = ::mount(nullptr, m_folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    m_why = m_made ? "" : std::string("read-only remount: ") + std::strerror(errno);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (m_mounted) {
        ::umount2(m_folder.c_str(), MNT_DETACH);
    } else if (m_made) {
        ::chmod(m_folder.c_str(), 0755);
    }
}
