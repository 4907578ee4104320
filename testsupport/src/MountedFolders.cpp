#include "testsupport/MountedFolders.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// Once per process: a mount namespace of its own whose mounts do not propagate back.
bool privateMounts(std::string* why) {
    static const int error = [] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return errno;
        }
        return 0;
    }();
    if (error) {
        *why = std::string("no mount namespace here: ") + std::strerror(error);
    }
    return error == 0;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(std::string folder) : m_folder(std::move(folder)) {
    if (::geteuid() != 0) {
        m_made = ::chmod(m_folder.c_str(), 0555) == 0;
        m_why = m_made ? "" : std::string("chmod: ") + std::strerror(errno);
        return;
    }
    if (!privateMounts(&m_why)) {
        return;
    }
    if (::mount(m_folder.c_str(), m_folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        m_why = std::string("bind mount: ") + std::strerror(errno);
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

SmallFileSystem::SmallFileSystem(std::string folder, std::size_t bytes) : m_folder(std::move(folder)) {
    if (::geteuid() != 0) {
        m_why = "only root may mount a file system";
        return;
    }
    if (!privateMounts(&m_why)) {
        return;
    }
    std::filesystem::create_directories(m_folder);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    m_made = ::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    m_why = m_made ? "" : std::string("tmpfs mount: ") + std::strerror(errno);
}

SmallFileSystem::~SmallFileSystem() {
    if (m_made) {
        ::umount2(m_folder.c_str(), MNT_DETACH);
    }
}
