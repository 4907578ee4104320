#include "uninstall/RemovalEngine.h"

#include "registry/Registry.h"
#include "sys/Errors.h"
#include "sys/Files.h"
#include "sys/System.h"
#include "uninstall/DescriptionCheck.h"
#include "uninstall/FileExists.h"
#include "uninstall/PathText.h"
#include "uninstall/RegistryPath.h"
#include "uninstall/SelfRegisteredModule.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

constexpr std::size_t FirstFileLine = 3;

// The entry up to and including its last separator; empty when it has none.
std::string_view FolderOf(const std::string& entry) {
    return std::string_view(entry).substr(0, entry.rfind(PathSeparator) + 1);
}

void AppendSeparator(std::string& folder) {
    if (folder.empty() || folder.back() != PathSeparator) {
        folder += PathSeparator;
    }
}

// A base folder as the folder pass compares it: with its separator, upper-cased. The root
// folder bounds nothing, since every folder lies under it: it stands for no base, as an empty
// line does.
std::string BaseKey(std::string folder) {
    if (folder.empty()) {
        return folder;
    }
    AppendSeparator(folder);
    return folder == "/" ? std::string() : ToUpperPath(folder);
}

bool IsBlank(const std::string& entry) {
    return std::all_of(entry.begin(), entry.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

bool HasWildcard(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

}  // namespace

RemovalEngine::RemovalEngine(RemovalWindow& window, Wait wait)
    : m_window(window), m_wait(wait ? std::move(wait) : Wait([](DWORD ms) { Sleep(ms); })) {}

RemovalOutcome RemovalEngine::Run(RemovalInput input) {
    m_window.ShowRemovingState(RemovingText);
    const std::string upperFirst = BaseKey(input.firstBaseFolder);
    const std::string upperSecond = BaseKey(input.secondBaseFolder);
    AppendSeparator(input.firstBaseFolder);
    AppendSeparator(input.secondBaseFolder);
    const bool allRemoved = FilePass(input.lines);
    FolderPass(input.lines, upperFirst, upperSecond);
    const std::optional<std::string> leftRenamed = RenameCheck(input.secondBaseFolder);
    if (allRemoved) {
        DeleteRegistryEntries(input.programName);
    }
    m_window.HideLabel();
    if (leftRenamed) {
        m_window.ShowMessage(*leftRenamed, "Uninstall", MessageIcon::Exclamation);
    }
    if (!allRemoved) {
        m_window.ShowMessage(NotAllRemovedText, "Uninstall", MessageIcon::Exclamation);
    } else if (!leftRenamed) {
        m_window.ShowMessage(input.programName + " was removed!", "Program Removed", MessageIcon::None);
    }
    m_window.CloseWindow();
    return !allRemoved   ? RemovalOutcome::NotAllRemoved
           : leftRenamed ? RemovalOutcome::FolderLeftRenamed
                         : RemovalOutcome::Removed;
}

bool RemovalEngine::FilePass(const std::vector<std::string>& lines) {
    if (lines.size() <= FirstFileLine) {
        return true;
    }
    int budget = RemovalRetryBudget;
    bool allRemoved = true;
    FilesInUse inUse = FilesInUse::Read();
    for (std::size_t i = FirstFileLine; i < lines.size(); ++i) {
        // The last entry (the installed uninstaller) must survive a failed run to be run again.
        if (i + 1 == lines.size() && !allRemoved) {
            break;
        }
        if (!DeleteWithRetries(lines[i], budget, inUse)) {
            allRemoved = false;
        }
    }
    return allRemoved;
}

bool RemovalEngine::DeleteWithRetries(const std::string& entry, int& budget, FilesInUse& inUse) {
    SelfRegisteredModule module(entry, m_folders);
    // Attributes stay as they are: a file its owner protected is not forced.
    bool exists = !DeleteEntry(entry, inUse);
    while (exists) {
        m_wait(RemovalRetryWaitMs);
        // What is in use may have ended during the wait.
        inUse = FilesInUse::Read();
        exists = !DeleteEntry(entry, inUse);
        if (--budget <= 0) {
            break;
        }
    }
    if (!exists) {
        module.Unregister();
    }
    return !exists;
}

bool RemovalEngine::DeleteEntry(const std::string& entry, const FilesInUse& inUse) {
    if (IsBlank(entry) || IsFolderEntry(entry)) {
        return true;  // names no file, so no file of it exists
    }
    if (!IsSoundAbsolutePath(entry, PathKind::File)) {
        return false;  // never acted on, so it may well still be there
    }
    const std::string::size_type slash = entry.rfind(PathSeparator);
    const int folder = m_folders.Open(std::string_view(entry).substr(0, slash + 1));
    if (folder < 0) {
        // A missing folder holds nothing; a link or a file on the way is not followed, and the
        // entry counts as still there.
        return errno == ENOENT;
    }
    const std::string name = entry.substr(slash + 1);
    if (DeleteFileAt(folder, name, inUse)) {
        return true;
    }
    if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        return false;
    }
    // Wildcards match as the existence test does: an entry that matches files is still there.
    return !HasWildcard(name) || !FileExists(entry);
}

void RemovalEngine::FolderPass(const std::vector<std::string>& lines, const std::string& upperFirst,
                               const std::string& upperSecond) {
    std::string_view previousFolder;
    for (std::size_t i = FirstFileLine; i < lines.size(); ++i) {
        // The walk of an entry in the same folder as the one before repeats the very same
        // attempts on folders nothing has changed since, so it is left out.
        const std::string_view folder = FolderOf(lines[i]);
        if (i > FirstFileLine && folder == previousFolder && !IsFolderEntry(lines[i])) {
            continue;
        }
        previousFolder = folder;
        RemoveEmptiedFolders(lines[i], upperFirst, upperSecond);
    }
}

void RemovalEngine::RemoveEmptiedFolders(const std::string& entry, const std::string& upperFirst,
                                         const std::string& upperSecond) {
    const bool folderEntry = IsFolderEntry(entry);
    if (!IsSoundAbsolutePath(entry, EntryKind(entry)) || entry == "/") {
        return;
    }
    const std::string upper = ToUpperPath(entry);
    const auto under = [&upper](const std::string& base) { return !base.empty() && upper.starts_with(base); };
    const bool underBase = under(upperFirst) || under(upperSecond);
    // A listed folder is tried itself; the folders above it, as those above a file, only up to
    // the base it lies under.
    if (!underBase && !folderEntry) {
        return;
    }
    // Upper-casing keeps every offset, so the folder removed is the entry's own, as written.
    // The walk ends at the base, which lies below the root.
    std::string::size_type cut = upper.rfind(PathSeparator);
    while (cut != std::string::npos && cut > 0) {
        RemoveFolder(std::string_view(entry).substr(0, cut));
        const std::string_view folder = std::string_view(upper).substr(0, cut + 1);
        if (!underBase || folder == upperFirst || folder == upperSecond) {
            return;
        }
        cut = upper.rfind(PathSeparator, cut - 1);
    }
}

void RemovalEngine::RemoveFolder(std::string_view folder) {
    const std::string_view::size_type slash = folder.rfind(PathSeparator);
    const int parent = m_folders.Open(folder.substr(0, slash + 1));
    // An attempt: a folder that holds anything stays, and a link is not a folder to remove.
    if (parent >= 0 && ::unlinkat(parent, std::string(folder.substr(slash + 1)).c_str(), AT_REMOVEDIR) == 0) {
        m_folders.Forget(folder);
    }
}

std::optional<std::string> RemovalEngine::RenameCheck(const std::string& secondBaseFolder) {
    const std::string folder = secondBaseFolder.substr(0, secondBaseFolder.size() - 1);
    if (folder.empty() || !IsSoundAbsolutePath(folder, PathKind::Folder)) {
        return std::nullopt;
    }
    const std::string::size_type slash = folder.rfind(PathSeparator);
    const int parent = m_folders.Open(std::string_view(folder).substr(0, slash + 1));
    const std::string name = folder.substr(slash + 1);
    const std::string renamed = name + RenameCheckSuffix;
    // Neither rename replaces anything: in a shared folder, another user's folder of either
    // name stays where it is, and ours is never moved over it.
    if (parent < 0 || ::renameat2(parent, name.c_str(), parent, renamed.c_str(), RENAME_NOREPLACE) != 0) {
        return std::nullopt;
    }
    m_folders.Forget(folder);
    for (int attempt = 1;; ++attempt) {
        if (::renameat2(parent, renamed.c_str(), parent, name.c_str(), RENAME_NOREPLACE) == 0) {
            return std::nullopt;
        }
        if (errno != EEXIST || attempt == RenameBackAttempts) {
            break;
        }
        m_wait(RemovalRetryWaitMs);
    }
    return "The folder " + folder + " was renamed to " + folder + RenameCheckSuffix +
           " and cannot be renamed back, because something else now has its name. Rename " + folder +
           RenameCheckSuffix + " back to " + folder + " yourself.";
}

void RemovalEngine::DeleteRegistryEntries(const std::string& programName) {
    // An empty name would name the parent key itself; nothing of the registry is touched then.
    if (programName.empty()) {
        return;
    }
    for (const char* parentPath : {InstalledProgramsPath, UninstallPath}) {
        RegKey parent(OpenRegistryPath(HKEY_LOCAL_MACHINE, parentPath, RegistryPathSeparator));
        if (parent) {
            RegDeleteKey(parent.get(), programName);
        }
    }
}
