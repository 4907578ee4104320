// Export and import between the registry and the export format's content.
#include "registry/RegFile.h"

#include "HiveTransaction.h"
#include "Hives.h"
#include "KeyName.h"
#include "RegistryFailure.h"

#include <memory>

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

void check(LONG result) {
    if (result != ERROR_SUCCESS) {
        Fail(static_cast<DWORD>(result), RegLastErrorText());
    }
}

void exportTree(HKEY key, const std::string& path, RegFileContent* content) {
    RegFileKey section;
    section.path = path;
    RegFileValue value;
    LONG result = ERROR_SUCCESS;
    for (DWORD i = 0; (result = RegEnumValue(key, i, &value.name, &value.type, &value.data)) == ERROR_SUCCESS; ++i) {
        section.values.push_back(value);
    }
    if (result != ERROR_NO_MORE_ITEMS) {
        check(result);
    }
    content->keys.push_back(std::move(section));
    std::string name;
    for (DWORD i = 0; (result = RegEnumKeyEx(key, i, &name)) == ERROR_SUCCESS; ++i) {
        RegKey child;
        check(RegOpenKeyEx(key, name, 0, KEY_READ, child.out()));
        exportTree(child.get(), path + "\\" + name, content);
    }
    if (result != ERROR_NO_MORE_ITEMS) {
        check(result);
    }
}

void importKey(const RegFileKey& section) {
    HKEY root = nullptr;
    std::string subKey;
    if (!ParseRegKeyName(section.path, &root, &subKey)) {
        Fail(ERROR_INVALID_PARAMETER, "\"" + section.path + "\" does not start with a root key.");
    }
    if (section.remove) {
        LONG result = RegDeleteTree(root, subKey);
        if (result != ERROR_FILE_NOT_FOUND) {
            check(result);
        }
        return;
    }
    RegKey key;
    check(RegCreateKeyEx(root, subKey, KEY_ALL_ACCESS, key.out()));
    for (const RegFileValue& value : section.values) {
        if (value.remove) {
            LONG result = RegDeleteValue(key.get(), value.name);
            if (result != ERROR_FILE_NOT_FOUND) {
                check(result);
            }
        } else {
            check(RegSetValueEx(key.get(), value.name, value.type, value.data.data(),
                                static_cast<DWORD>(value.data.size())));
        }
    }
}

bool touchesHive(const RegFileContent& content, HiveKind kind) {
    for (const RegFileKey& key : content.keys) {
        HKEY root = nullptr;
        std::string subKey;
        if (ParseRegKeyName(key.path, &root, &subKey) && (root == HKEY_CURRENT_USER) == (kind == HiveKind::User)) {
            return true;
        }
    }
    return false;
}

} // namespace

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
        RegKey key;
        check(RegOpenKeyEx(root, subKey, 0, KEY_READ, key.out()));
        std::string path = RegRootName(root);
        std::vector<std::string> levels;
        SplitKeyPath(subKey, &levels);
        for (const std::string& level : levels) {
            path += "\\" + level;
        }
        exportTree(key.get(), path, content);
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
        if (touchesHive(content, HiveKind::Machine)) {
            machine = std::make_unique<HiveTransaction>(Hives::get(HiveKind::Machine).db());
        }
        if (touchesHive(content, HiveKind::User)) {
            user = std::make_unique<HiveTransaction>(Hives::get(HiveKind::User).db());
        }
        for (const RegFileKey& key : content.keys) {
            importKey(key);
        }
        if (user) {
            user->commit();
        }
        if (machine) {
            machine->commit();
        }
        return LONG{ERROR_SUCCESS};
    });
}
