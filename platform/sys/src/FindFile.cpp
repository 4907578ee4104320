#include "PosixError.h"
#include "Wildcard.h"
#include "sys/Errors.h"
#include "sys/Files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// The entries of one search, taken at its start, handed out one by one.
struct FindState {
    std::vector<WIN32_FIND_DATA> entries;
    std::size_t next = 0;
};

// Live searches, so that a stale or foreign handle is refused instead of followed.
class FindHandles {
public:
    HANDLE add(std::unique_ptr<FindState> state) {
        std::lock_guard lock(m_mutex);
        HANDLE handle = state.get();
        m_states.insert(state.release());
        return handle;
    }
    FindState* find(HANDLE handle) {
        std::lock_guard lock(m_mutex);
        auto it = m_states.find(static_cast<FindState*>(handle));
        return it == m_states.end() ? nullptr : *it;
    }
    bool remove(HANDLE handle) {
        std::lock_guard lock(m_mutex);
        auto it = m_states.find(static_cast<FindState*>(handle));
        if (it == m_states.end()) {
            return false;
        }
        delete *it;
        m_states.erase(it);
        return true;
    }

private:
    std::mutex m_mutex;
    std::set<FindState*> m_states;
};

FindHandles& Handles() {
    static FindHandles handles;
    return handles;
}

bool Describe(const std::string& path, const std::string& name, WIN32_FIND_DATA& data) {
    struct stat info {};
    // A dangling link is still an entry of its folder.
    if (::stat(path.c_str(), &info) != 0 && ::lstat(path.c_str(), &info) != 0) {
        return false;
    }
    data.cFileName = name;
    data.isDirectory = S_ISDIR(info.st_mode);
    data.size = data.isDirectory ? 0 : static_cast<std::uint64_t>(info.st_size);
    return true;
}

// Every entry of `folder` whose name matches `pattern`, "." and ".." left out.
bool ListMatches(const std::string& folder, const std::string& pattern, std::vector<WIN32_FIND_DATA>& out) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) {
        return FailWithErrno(errno == ENOENT ? ENOTDIR : errno, "Cannot search the folder", folder);
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        WIN32_FIND_DATA data;
        if (name != "." && name != ".." && WildcardMatch(pattern, name) &&
            Describe(folder + "/" + name, name, data)) {
            out.push_back(std::move(data));
        }
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.cFileName < b.cFileName; });
    return true;
}

}  // namespace

HANDLE FindFirstFile(const std::string& pattern, WIN32_FIND_DATA* data) {
    const auto slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : pattern.substr(0, slash);
    const std::string last = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    if (data == nullptr || last.empty()) {
        FailWith(data == nullptr ? ERROR_INVALID_PARAMETER : ERROR_FILE_NOT_FOUND, "Cannot search for",
                 pattern);
        return INVALID_HANDLE_VALUE;
    }
    auto state = std::make_unique<FindState>();
    if (HasWildcards(last)) {
        if (!ListMatches(folder, last, state->entries)) {
            return INVALID_HANDLE_VALUE;
        }
    } else {
        WIN32_FIND_DATA single;
        if (Describe(pattern, last, single)) {
            state->entries.push_back(std::move(single));
        }
    }
    if (state->entries.empty()) {
        FailWith(ERROR_FILE_NOT_FOUND, "Nothing matches", pattern);
        return INVALID_HANDLE_VALUE;
    }
    *data = state->entries[state->next++];
    return Handles().add(std::move(state));
}

bool FindNextFile(HANDLE find, WIN32_FIND_DATA* data) {
    FindState* state = Handles().find(find);
    if (state == nullptr || data == nullptr) {
        SetLastError(state == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return false;
    }
    if (state->next >= state->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return false;
    }
    *data = state->entries[state->next++];
    return true;
}

bool FindClose(HANDLE find) {
    if (!Handles().remove(find)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return true;
}
