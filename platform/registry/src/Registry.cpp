// The registry functions: handles and access rights over the hives' rows. Every function
// catches the internals' failures and returns them as a code, with the reason recorded as the
// thread's last error. A missing key or value and a deleted key are ordinary answers, returned
// without an exception: a process's first throw costs the unwinder's set-up and brings every
// library's unwind tables into memory, and callers meet these answers at every start-up.
#include "registry/Registry.h"

#include "Hive.h"
#include "HiveLock.h"
#include "HiveTransaction.h"
#include "Hives.h"
#include "KeyHandles.h"
#include "KeyLookup.h"
#include "KeyName.h"
#include "RegistryFailure.h"

#include <cstring>

using namespace registry;

namespace {

// Carries out registry calls on rows of a hive. A call that touches rows checks its arguments, has
// resolve turn the handle into a RegistryKey (hive, row id, rights, path, depth), and then works
// under a HiveLock, a KeyLookup or a HiveTransaction. Faults are thrown by Fail and end in
// Guarded; ordinary misses travel back as the return value of Report. Changes need commit(), so an
// early return or a throw before it leaves them uncommitted. A handle keeps a row id, and the row
// may be deleted while the handle is open, which is why misses pass through checkExists.
constexpr LONG kSuccess = ERROR_SUCCESS;

// An empty subKey gives no levels, which opening and creating take as the key itself. Callers
// split the name before they resolve the handle, so a malformed name is reported before the hive
// is touched.
std::vector<std::string> levelsOf(const std::string& subKey) {
    std::vector<std::string> levels;
    if (!SplitKeyPath(subKey, &levels)) {
        Fail(ERROR_INVALID_PARAMETER,
             "The registry key name \"" + subKey +
                 "\" is not valid (an empty level, a NUL, text that is not UTF-8 or a level longer than " +
                 std::to_string(REG_MAX_NAME) + " characters).");
    }
    return levels;
}

void checkValueName(const std::string& name) {
    if (!IsValidName(name)) {
        Fail(ERROR_INVALID_PARAMETER, "The registry value name \"" + name +
                                          "\" is not valid (a NUL, text that is not UTF-8 or longer than " +
                                          std::to_string(REG_MAX_NAME) + " characters).");
    }
}

void requireAccess(const RegistryKey& key, REGSAM right, const char* what) {
    // Every bit of `right` has to be present, so a mask of several rights is refused when one is
    // missing. The rights tested are those asked for when the handle was opened.
    if ((key.access & right) != right) {
        Fail(ERROR_ACCESS_DENIED,
             "The registry key " + key.path + " was not opened with the right to " + what + ".");
    }
}

void requireDepth(const RegistryKey& parent, const std::string& level) {
    // A parent one level above the limit may still take a child, which then lies exactly at
    // REG_MAX_DEPTH; a parent at the limit may not.
    if (parent.depth >= REG_MAX_DEPTH) {
        Fail(ERROR_INVALID_PARAMETER, "The registry key \"" + level + "\" cannot be made below " +
                                          parent.path + ": it would lie " + std::to_string(parent.depth + 1) +
                                          " levels deep, and keys lie at most " +
                                          std::to_string(REG_MAX_DEPTH) + " levels below their hive's root.");
    }
}

// The key `levels` below `base`, made where missing (which needs the create right on `base`).
// Callers hold a transaction.
RegistryKey createLevels(const RegistryKey& base, const std::vector<std::string>& levels, bool* madeNew) {
    RegistryKey key = base;
    *madeNew = false;
    for (const std::string& level : levels) {
        std::string stored;
        // Existing levels are followed whatever rights `base` has. `stored` receives the name as
        // the hive holds it, so the path shows that spelling and not the caller's.
        if (std::optional<KeyId> child = key.hive->findChild(key.id, level, &stored)) {
            key.id = *child;
        } else {
            // Asked once, at the first missing level. For A\B\C where only A exists, B triggers
            // the check and C, below a key just made, does not.
            if (!*madeNew) {
                requireAccess(base, KEY_CREATE_SUB_KEY, "create subkeys");
            }
            // Only new keys are measured, so a key that already lies deeper can still be reached.
            // A failure here can follow levels already made, which the caller's transaction then
            // leaves uncommitted.
            requireDepth(key, level);
            key.id = key.hive->createChild(key.id, level);
            stored = level;
            *madeNew = true;
        }
        key.path += "\\" + stored;
        ++key.depth;
    }
    return key;
}

// HKEY_CLASSES_ROOT is HKLM\Software\Classes, made when first needed.
KeyId classesRoot(Hive& hive) {
    HiveLock lock(hive.db());
    {
        // The usual case, where both levels exist, ends here without a write transaction. The
        // block closes the lookup before the transaction below begins.
        KeyLookup lookup(hive);
        std::string stored;
        if (std::optional<KeyId> software = lookup.findChild(Hive::kRootId, "Software", &stored)) {
            if (std::optional<KeyId> classes = lookup.findChild(*software, "Classes", &stored)) {
                return *classes;
            }
        }
    }
    HiveTransaction transaction(hive.db());
    bool madeNew = false;
    RegistryKey machine{&hive, Hive::kRootId, KEY_ALL_ACCESS, "HKEY_LOCAL_MACHINE", 0};
    // createLevels looks for both levels again inside the transaction, so one that has appeared
    // since the lookup is used and not made twice.
    KeyId id = createLevels(machine, {"Software", "Classes"}, &madeNew).id;
    transaction.commit();
    return id;
}

// The predefined roots have no entry in KeyHandles and are given full access here. Callers resolve
// before they begin their own transaction, as the HKEY_CLASSES_ROOT case may run and commit one.
RegistryKey resolve(HKEY key) {
    if (key == HKEY_LOCAL_MACHINE) {
        return {&Hives::get(HiveKind::Machine), Hive::kRootId, KEY_ALL_ACCESS, "HKEY_LOCAL_MACHINE", 0};
    }
    if (key == HKEY_CURRENT_USER) {
        return {&Hives::get(HiveKind::User), Hive::kRootId, KEY_ALL_ACCESS, "HKEY_CURRENT_USER", 0};
    }
    if (key == HKEY_CLASSES_ROOT) {
        Hive& hive = Hives::get(HiveKind::Machine);
        // The row is found anew on each use. The depth starts at kClassesRootDepth and not 0, so
        // the depth limit still counts from the machine hive's root.
        return {&hive, classesRoot(hive), KEY_ALL_ACCESS, "HKEY_CLASSES_ROOT", kClassesRootDepth};
    }
    RegistryKey state;
    if (!key || !KeyHandles::find(key, &state)) {
        Fail(ERROR_INVALID_HANDLE, "The registry key handle is not open.");
    }
    return state;
}

bool isPredefined(HKEY key) {
    return key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER || key == HKEY_CLASSES_ROOT;
}

// ERROR_KEY_DELETED when `key` itself is gone.
LONG checkExists(const RegistryKey& key) {
    if (!key.hive->keyExists(key.id)) {
        return Report(ERROR_KEY_DELETED, "The registry key " + key.path + " has been deleted.");
    }
    return kSuccess;
}

LONG reportMissingKey(const RegistryKey& base, const std::string& path) {
    // A deleted base answers ERROR_KEY_DELETED and only a living one ERROR_FILE_NOT_FOUND. Import
    // relies on the difference: it accepts the second as nothing left to remove and fails on the
    // first.
    if (LONG rc = checkExists(base); rc != kSuccess) {
        return rc;
    }
    return Report(ERROR_FILE_NOT_FOUND, "The registry key " + path + " does not exist.");
}

LONG reportMissingValue(const RegistryKey& key, const std::string& name) {
    if (LONG rc = checkExists(key); rc != kSuccess) {
        return rc;
    }
    return Report(ERROR_FILE_NOT_FOUND,
                  "The registry value \"" + name + "\" does not exist under " + key.path + ".");
}

// The key `levels` below `base` into `key`, with its path as written; a missing level is the
// result.
LONG walk(KeyLookup& lookup, const RegistryKey& base, const std::vector<std::string>& levels, RegistryKey* key) {
    *key = base;
    // With no level to look up, nothing would notice that the base is gone, so its row is checked
    // here.
    if (levels.empty()) {
        lookup.read();
        return checkExists(base);
    }
    for (const std::string& level : levels) {
        std::string stored;
        std::optional<KeyId> child = lookup.findChild(key->id, level, &stored);
        if (!child) {
            // Names the first level that is missing, not the whole request: if B is absent in
            // A\B\C, the message ends in A\B.
            return reportMissingKey(base, key->path + "\\" + level);
        }
        key->id = *child;
        key->path += "\\" + stored;
        ++key->depth;
    }
    return kSuccess;
}

LONG queryValue(HKEY handle, const std::string& name, StoredValue* value) {
    RegistryKey key = resolve(handle);
    requireAccess(key, KEY_QUERY_VALUE, "query values");
    // Held over both the search and reportMissingValue, so the reason given belongs to the same
    // state as the miss.
    HiveLock lock(key.hive->db());
    std::optional<StoredValue> found = key.hive->findValue(key.id, name);
    if (!found) {
        return reportMissingValue(key, name);
    }
    *value = std::move(*found);
    return kSuccess;
}

// Copies `value` out as RegQueryValueEx does: its type, and its data when `data` has room.
LONG copyValue(const StoredValue& value, const std::string& name, DWORD* type, void* data, DWORD* size) {
    // Without a buffer the call succeeds and only tells type and size, which lets a caller ask for
    // the size first.
    if (data && !size) {
        Fail(ERROR_INVALID_PARAMETER, "A buffer without a size was given for a registry value.");
    }
    auto needed = static_cast<DWORD>(value.data.size());
    if (type) {
        *type = value.type;
    }
    // Nothing is copied in part. For a value of 10 bytes and a *size of 4, *size becomes 10, the
    // buffer stays untouched and ERROR_MORE_DATA is returned; the type has been told by then.
    if (data && *size < needed) {
        *size = needed;
        return Report(ERROR_MORE_DATA,
                      "The registry value \"" + name + "\" needs " + std::to_string(needed) + " bytes.");
    }
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (data && needed > 0) {
        std::memcpy(data, value.data.data(), needed);
    }
    if (size) {
        *size = needed;
    }
    return kSuccess;
}

// The levels of a subkey to delete: never none, so the key itself is never deleted.
std::vector<std::string> deletionLevels(const std::string& subKey) {
    std::vector<std::string> levels = levelsOf(subKey);
    if (levels.empty()) {
        Fail(ERROR_INVALID_PARAMETER, "An empty subkey name never deletes the key itself.");
    }
    return levels;
}

}  // namespace

// Makes no change through the handle's key and needs no right on it. The unnamed third argument
// has no effect.
LONG RegOpenKeyEx(HKEY key, const std::string& subKey, DWORD, REGSAM access, HKEY* result) {
    return Guarded([&] {
        if (!result) {
            Fail(ERROR_INVALID_PARAMETER, "No place for the opened registry key was given.");
        }
        *result = nullptr;
        std::vector<std::string> levels = levelsOf(subKey);
        RegistryKey base = resolve(key);
        KeyLookup lookup(*base.hive);
        RegistryKey opened;
        if (LONG rc = walk(lookup, base, levels, &opened); rc != kSuccess) {
            return rc;
        }
        // walk copied the base's rights along with the rest of its state; the rights asked for
        // here replace them and are what later calls on the new handle are tested against.
        opened.access = access;
        *result = KeyHandles::add(std::move(opened));
        return kSuccess;
    });
}

LONG RegCreateKeyEx(HKEY key, const std::string& subKey, REGSAM access, HKEY* result, DWORD* disposition) {
    return Guarded([&] {
        if (!result) {
            Fail(ERROR_INVALID_PARAMETER, "No place for the created registry key was given.");
        }
        *result = nullptr;
        std::vector<std::string> levels = levelsOf(subKey);
        RegistryKey base = resolve(key);
        // Begun before any level is looked up, even if all turn out to exist, so that finding and
        // making the levels is one step.
        HiveTransaction transaction(base.hive->db());
        // createLevels does not check the base's own row. Without this test an empty subKey would
        // open a deleted key, and a new level would be attached to one.
        if (LONG rc = checkExists(base); rc != kSuccess) {
            return rc;
        }
        bool madeNew = false;
        RegistryKey created = createLevels(base, levels, &madeNew);
        // Committed before the handle is added, so no handle is given out for a row whose commit
        // then fails.
        transaction.commit();
        created.access = access;
        *result = KeyHandles::add(std::move(created));
        if (disposition) {
            *disposition = madeNew ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        }
        return kSuccess;
    });
}

LONG RegCloseKey(HKEY key) {
    return Guarded([&] {
        // Predefined roots were never added to KeyHandles, so closing one succeeds and changes
        // nothing.
        if (!isPredefined(key) && !KeyHandles::remove(key)) {
            Fail(ERROR_INVALID_HANDLE, "The registry key handle is not open.");
        }
        return kSuccess;
    });
}

LONG RegSetValueEx(HKEY handle, const std::string& name, DWORD type, const void* data, DWORD size) {
    return Guarded([&] {
        checkValueName(name);
        // A null pointer with size 0 is accepted and stores an empty value.
        if (!data && size > 0) {
            Fail(ERROR_INVALID_PARAMETER, "No data was given for the registry value \"" + name + "\".");
        }
        RegistryKey key = resolve(handle);
        requireAccess(key, KEY_SET_VALUE, "set values");
        HiveTransaction transaction(key.hive->db());
        // setValue gets a bare row id, so the key's existence is settled first, inside the same
        // transaction as the write.
        if (LONG rc = checkExists(key); rc != kSuccess) {
            return rc;
        }
        key.hive->setValue(key.id, name, type, data, size);
        transaction.commit();
        return kSuccess;
    });
}

LONG RegQueryValueEx(HKEY handle, const std::string& name, DWORD* type, void* data, DWORD* size) {
    return Guarded([&] {
        StoredValue value;
        if (LONG rc = queryValue(handle, name, &value); rc != kSuccess) {
            return rc;
        }
        // The value is already a private copy and queryValue has dropped its lock, so the hive is
        // not held while the caller's buffer is filled.
        return copyValue(value, name, type, data, size);
    });
}

LONG RegGetValue(HKEY handle, const std::string& subKey, const std::string& name, DWORD* type, void* data,
                 DWORD* size) {
    return Guarded([&] {
        std::vector<std::string> levels = levelsOf(subKey);
        RegistryKey base = resolve(handle);
        // One lookup serves both the path and the value, so no handle has to be opened and closed
        // for the subkey in between.
        KeyLookup lookup(*base.hive);
        RegistryKey key;
        if (LONG rc = walk(lookup, base, levels, &key); rc != kSuccess) {
            return rc;
        }
        std::optional<StoredValue> value = lookup.read().findValue(key.id, name);
        if (!value) {
            // Told as the snapshot has it: the key may be gone there, and then its path.
            lookup.readRowsOnly();
            // walk starts again from `base`, so the path is not appended twice. If a level is now
            // missing, that is the answer; otherwise the key is there and only the value is
            // absent.
            if (LONG rc = walk(lookup, base, levels, &key); rc != kSuccess) {
                return rc;
            }
            return reportMissingValue(key, name);
        }
        return copyValue(*value, name, type, data, size);
    });
}

LONG RegDeleteValue(HKEY handle, const std::string& name) {
    return Guarded([&] {
        RegistryKey key = resolve(handle);
        requireAccess(key, KEY_SET_VALUE, "delete values");
        HiveTransaction transaction(key.hive->db());
        // The deletion itself tells whether the value was there, so the key's existence is only
        // looked into after a miss. That return leaves the transaction uncommitted, with nothing
        // changed.
        if (!key.hive->deleteValue(key.id, name)) {
            return reportMissingValue(key, name);
        }
        transaction.commit();
        return kSuccess;
    });
}

LONG RegDeleteKey(HKEY handle, const std::string& subKey) {
    return Guarded([&] {
        std::vector<std::string> levels = deletionLevels(subKey);
        RegistryKey base = resolve(handle);
        HiveTransaction transaction(base.hive->db());
        // Created after the transaction has begun, so the path is walked, the subkeys are checked
        // and the row is deleted within one transaction.
        KeyLookup lookup(*base.hive);
        RegistryKey key;
        if (LONG rc = walk(lookup, base, levels, &key); rc != kSuccess) {
            return rc;
        }
        // Only a key without subkeys is deleted by this call; RegDeleteTree takes one together
        // with everything below it.
        if (key.hive->hasChildren(key.id)) {
            Fail(ERROR_ACCESS_DENIED, "The registry key " + key.path + " has subkeys and cannot be deleted.");
        }
        key.hive->deleteKey(key.id);
        transaction.commit();
        return kSuccess;
    });
}

LONG RegDeleteTree(HKEY handle, const std::string& subKey) {
    return Guarded([&] {
        std::vector<std::string> levels = deletionLevels(subKey);
        RegistryKey base = resolve(handle);
        HiveTransaction transaction(base.hive->db());
        KeyLookup lookup(*base.hive);
        RegistryKey key;
        // A missing subkey returns ERROR_FILE_NOT_FOUND, which import treats as success for a
        // section marked for removal.
        if (LONG rc = walk(lookup, base, levels, &key); rc != kSuccess) {
            return rc;
        }
        key.hive->deleteTree(key.id);
        transaction.commit();
        return kSuccess;
    });
}

LONG RegCheckHive(HKEY root) {
    return Guarded([&] {
        // HKEY_CLASSES_ROOT lies inside the machine hive and is covered by checking that. Handles
        // from RegOpenKeyEx are refused too, even one opened on a root.
        if (root != HKEY_LOCAL_MACHINE && root != HKEY_CURRENT_USER) {
            Fail(ERROR_INVALID_PARAMETER,
                 "Only HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER are hives of their own.");
        }
        HiveDatabase& db = resolve(root).hive->db();
        HiveLock lock(db);
        // The argument 1 makes SQLite stop at the first problem, as one is enough to call the hive
        // damaged.
        db.checkIntegrity("PRAGMA integrity_check(1)");
        return kSuccess;
    });
}

LONG RegEnumKeyEx(HKEY handle, DWORD index, std::string* name) {
    return Guarded([&] {
        if (!name) {
            Fail(ERROR_INVALID_PARAMETER, "No place for the subkey name was given.");
        }
        RegistryKey key = resolve(handle);
        requireAccess(key, KEY_ENUMERATE_SUB_KEYS, "enumerate subkeys");
        HiveLock lock(key.hive->db());
        // The position is looked up afresh under a lock held for this call only. Subkeys made or
        // deleted between calls can shift the positions, so a caller that deletes while it counts
        // upwards may skip some.
        std::optional<std::string> child = key.hive->childAt(key.id, index);
        if (!child) {
            // A deleted key has no subkeys either. Without this test a caller's loop would take
            // the deletion for the normal end of the list.
            if (LONG rc = checkExists(key); rc != kSuccess) {
                return rc;
            }
            return Report(ERROR_NO_MORE_ITEMS, "No more subkeys under " + key.path + ".");
        }
        *name = std::move(*child);
        return kSuccess;
    });
}

// The data comes whole in a vector, so unlike RegQueryValueEx there is no size to negotiate and no
// ERROR_MORE_DATA. `type` and `data` may be null, `name` may not; at the end of the list all three
// are left as they were.
LONG RegEnumValue(HKEY handle, DWORD index, std::string* name, DWORD* type, std::vector<std::uint8_t>* data) {
    return Guarded([&] {
        if (!name) {
            Fail(ERROR_INVALID_PARAMETER, "No place for the value name was given.");
        }
        RegistryKey key = resolve(handle);
        requireAccess(key, KEY_QUERY_VALUE, "query values");
        HiveLock lock(key.hive->db());
        std::optional<StoredValue> value = key.hive->valueAt(key.id, index);
        if (!value) {
            if (LONG rc = checkExists(key); rc != kSuccess) {
                return rc;
            }
            return Report(ERROR_NO_MORE_ITEMS, "No more values under " + key.path + ".");
        }
        *name = std::move(value->name);
        if (type) {
            *type = value->type;
        }
        if (data) {
            *data = std::move(value->data);
        }
        return kSuccess;
    });
}
