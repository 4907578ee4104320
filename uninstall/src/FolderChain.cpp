#include "uninstall/FolderChain.h"

#include <fcntl.h>
#include <cerrno>

namespace {

constexpr int FolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::vector<std::string_view> PartsOf(std::string_view folder) {
    std::vector<std::string_view> parts;
    std::string_view::size_type from = 1;
    while (from < folder.size()) {
        std::string_view::size_type slash = folder.find('/', from);
        if (slash == std::string_view::npos) {
            slash = folder.size();
        }
        parts.push_back(folder.substr(from, slash - from));
        from = slash + 1;
    }
    return parts;
}

bool IsSoundPart(std::string_view part) {
    return !part.empty() && part != "." && part != "..";
}

}  // namespace

int FolderChain::Open(std::string_view folder) {
    if (folder.empty() || folder.front() != '/') {
        errno = EINVAL;
        return -1;
    }
    if (!m_root) {
        m_root.reset(::open("/", FolderFlags));
        if (!m_root) {
            return -1;
        }
    }
    const std::vector<std::string_view> parts = PartsOf(folder);
    std::size_t kept = 0;
    while (kept < parts.size() && kept < m_parts.size() && m_parts[kept].name == parts[kept]) {
        ++kept;
    }
    m_parts.resize(kept);
    for (std::size_t i = kept; i < parts.size(); ++i) {
        if (!IsSoundPart(parts[i])) {
            errno = EINVAL;
            return -1;
        }
        const int parent = i == 0 ? m_root.get() : m_parts[i - 1].fd.get();
        UniqueFd fd(::openat(parent, std::string(parts[i]).c_str(), FolderFlags));
        if (!fd) {
            return -1;
        }
        m_parts.push_back({std::string(parts[i]), std::move(fd)});
    }
    return m_parts.empty() ? m_root.get() : m_parts.back().fd.get();
}

void FolderChain::Forget(std::string_view folder) {
    const std::vector<std::string_view> parts = PartsOf(folder);
    std::size_t same = 0;
    while (same < parts.size() && same < m_parts.size() && m_parts[same].name == parts[same]) {
        ++same;
    }
    if (same == parts.size() && same > 0) {
        m_parts.resize(same - 1);
    }
}
