// Export and import between the registry and the export format's content.
#include "registry/RegFile.h"

#include "FaultCauses.h"
#include "HiveSnapshot.h"
#include "HiveTransaction.h"
#include "Hives.h"
#include "KeyHandles.h"
#include "KeyName.h"
#include "RegistryFailure.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <memory>
#include <utility>

using namespace registry;

namespace {

struct RootName {
    std::string_view shortName;
    std::string_view longName;
    HKEY root;
};

const RootName kRoots[] = {
    {"HKLM", "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKCU", "HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKCR", "HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
};

void Check(LONG result) {
    if (result != ERROR_SUCCESS) {
        Fail(static_cast<DWORD>(result), GetLastErrorText());
    }
}

// The hive and row behind an open handle.
RegistryKey StateOf(HKEY key) {
    RegistryKey state;
    if (!KeyHandles::Find(key, &state)) {
        Fail(ERROR_INVALID_HANDLE, "The registry key handle is not open.");
    }
    return state;
}

struct PendingKey {
    KeyId id;
    std::string path;
    std::size_t depth;
};

// Every key from `top` down, parents before children and siblings in enumeration order. A stack
// of the keys still to visit instead of recursion; a key deeper than keys may be made (which an
// older hive may hold) ends the walk with a clear failure, as the text of every key's full path
// would grow with the square of the depth.
void ExportTree(Hive& hive, const RegistryKey& top, const std::string& path, RegFileContent* content) {
    std::vector<PendingKey> pending{{top.id, path, top.depth}};
    while (!pending.empty()) {
        PendingKey key = std::move(pending.back());
        pending.pop_back();
        if (key.depth > REG_MAX_DEPTH) {
            Fail(ERROR_INVALID_PARAMETER, "The registry key " + path + " holds keys more than " +
                                              std::to_string(REG_MAX_DEPTH) +
                                              " levels below their hive's root, too deep to be listed.");
        }
        RegFileKey section;
        section.path = key.path;
        for (StoredValue& stored : hive.Values(key.id)) {
            section.values.push_back(
                RegFileValue{std::move(stored.name), false, stored.type, std::move(stored.data)});
        }
        content->keys.push_back(std::move(section));
        std::vector<std::pair<KeyId, std::string>> children = hive.Children(key.id);
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            pending.push_back({child->first, key.path + "\\" + child->second, key.depth + 1});
        }
    }
}

void ImportKey(const RegFileKey& section) {
    HKEY root = nullptr;
    std::string subKey;
    if (!ParseRegKeyName(section.path, &root, &subKey)) {
        Fail(ERROR_INVALID_PARAMETER, "\"" + section.path + "\" does not start with a root key.");
    }
    if (section.remove) {
        LONG result = RegDeleteTree(root, subKey);
        if (result != ERROR_FILE_NOT_FOUND) {
            Check(result);
        }
        return;
    }
    RegKey key;
    Check(RegCreateKeyEx(root, subKey, KEY_ALL_ACCESS, key.Out()));
    for (const RegFileValue& value : section.values) {
        if (value.remove) {
            LONG result = RegDeleteValue(key.Get(), value.name);
            if (result != ERROR_FILE_NOT_FOUND) {
                Check(result);
            }
        } else {
            Check(RegSetValueEx(key.Get(), value.name, value.type, value.data.data(),
                                static_cast<DWORD>(value.data.size())));
        }
    }
}

// Room on the hive's file system for its commit, taken before the changes are written ahead and
// given back just before the commits: a disk that fills up meanwhile then fails the import while
// nothing is committed, and the commits find the page each needs.
class CommitRoom final {
public:
    explicit CommitRoom(const HiveDatabase& db) : m_path(db.Path() + "-room") {
        constexpr off_t kRoom = 64 * 1024;
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        int error = m_fd < 0 ? errno : ::posix_fallocate(m_fd, 0, kRoom);
        if (error != 0) {
            release();
            Fail(ERROR_REGISTRY_IO_FAILED,
                 "The registry hive " + db.Path() + " cannot be changed: " + CauseOfError(error) + ".");
        }
    }
    ~CommitRoom() { release(); }
    CommitRoom(const CommitRoom&) = delete;
    CommitRoom& operator=(const CommitRoom&) = delete;

    // Removes only the file this opened.
    void release() {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
            ::unlink(m_path.c_str());
        }
    }

private:
    std::string m_path;
    int m_fd = -1;
};

bool TouchesHive(const RegFileContent& content, HiveKind kind) {
    for (const RegFileKey& key : content.keys) {
        HKEY root = nullptr;
        std::string subKey;
        if (ParseRegKeyName(key.path, &root, &subKey) &&
            (root == HKEY_CURRENT_USER) == (kind == HiveKind::User)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool ParseRegKeyName(std::string_view text, HKEY* root, std::string* subKey) {
    std::string_view rootPart = text.substr(0, text.find('\\'));
    for (const RootName& name : kRoots) {
        std::string folded = FoldName(rootPart);
        if (folded == name.shortName || folded == name.longName) {
            *root = name.root;
            *subKey = rootPart.size() < text.size() ? std::string(text.substr(rootPart.size() + 1)) : "";
            return true;
        }
    }
    return false;
}

std::string RegRootName(HKEY root) {
    for (const RootName& name : kRoots) {
        if (name.root == root) {
            return std::string(name.longName);
        }
    }
    return {};
}

LONG ExportRegKey(const std::string& keyName, RegFileContent* content) {
    content->keys.clear();
    LONG result = Guarded([&] {
        HKEY root = nullptr;
        std::string subKey;
        if (!ParseRegKeyName(keyName, &root, &subKey)) {
            Fail(ERROR_INVALID_PARAMETER, "\"" + keyName + "\" does not start with a root key.");
        }
        // The root is opened first, as HKEY_CLASSES_ROOT may have to be made; the key and
        // everything below it are then read in one snapshot, whatever other processes change.
        RegKey rootKey;
        Check(RegOpenKeyEx(root, "", 0, KEY_READ, rootKey.Out()));
        Hive& hive = *StateOf(rootKey.Get()).hive;
        HiveSnapshot snapshot(hive.Db());
        RegKey key;
        Check(RegOpenKeyEx(root, subKey, 0, KEY_READ, key.Out()));
        std::string path = RegRootName(root);
        std::vector<std::string> levels;
        SplitKeyPath(subKey, &levels);
        for (const std::string& level : levels) {
            path += "\\" + level;
        }
        ExportTree(hive, StateOf(key.Get()), path, content);
        return LONG{ERROR_SUCCESS};
    });
    if (result != ERROR_SUCCESS) {
        content->keys.clear();
    }
    return result;
}

LONG ImportRegFile(const RegFileContent& content) {
    return Guarded([&] {
        // Hives are always taken in the same order, so two importers cannot wait on each other.
        std::unique_ptr<HiveTransaction> machine;
        std::unique_ptr<HiveTransaction> user;
        if (TouchesHive(content, HiveKind::Machine)) {
            machine = std::make_unique<HiveTransaction>(Hives::Get(HiveKind::Machine).Db());
        }
        if (TouchesHive(content, HiveKind::User)) {
            user = std::make_unique<HiveTransaction>(Hives::Get(HiveKind::User).Db());
        }
        for (const RegFileKey& key : content.keys) {
            ImportKey(key);
        }
        // Both hives' changes go to their logs before either commits, so that a disk that fills
        // up fails the import while both can still be rolled back; a commit then adds one page.
        std::vector<std::unique_ptr<CommitRoom>> rooms;
        for (HiveKind kind : {HiveKind::Machine, HiveKind::User}) {
            if (kind == HiveKind::Machine ? machine : user) {
                rooms.push_back(std::make_unique<CommitRoom>(Hives::Get(kind).Db()));
            }
        }
        for (HiveTransaction* transaction : {machine.get(), user.get()}) {
            if (transaction) {
                transaction->WriteAhead();
            }
        }
        rooms.clear();
        if (user) {
            user->Commit();
        }
        if (machine) {
            machine->Commit();
        }
        return LONG{ERROR_SUCCESS};
    });
}
