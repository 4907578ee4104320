#include "uninstall/RemovalEngine.h"

#include "registry/Registry.h"
#include "sys/Files.h"
#include "sys/System.h"
#include "uninstall/FileExists.h"
#include "uninstall/PathText.h"
#include "uninstall/RegistryPath.h"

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

// A base folder as the folder pass compares it: with its separator, upper-cased.
std::string BaseKey(std::string folder) {
    AppendSeparator(folder);
    return ToUpperPath(folder);
}

}  // namespace

RemovalEngine::RemovalEngine(RemovalWindow& window, Wait wait)
    : m_window(window), m_wait(wait ? std::move(wait) : Wait([](DWORD ms) { Sleep(ms); })) {}

RemovalOutcome RemovalEngine::Run(RemovalInput input) {
    m_window.ShowRemovingState(RemovingText);
    // An empty base line names no folder; with "/" as the separator it would otherwise become
    // the root, under which every entry lies.
    const std::string upperFirst = input.firstBaseFolder.empty() ? "" : BaseKey(input.firstBaseFolder);
    const std::string upperSecond = input.secondBaseFolder.empty() ? "" : BaseKey(input.secondBaseFolder);
    AppendSeparator(input.firstBaseFolder);
    AppendSeparator(input.secondBaseFolder);
    const bool allRemoved = FilePass(input.lines);
    FolderPass(input.lines, upperFirst, upperSecond);
    RenameCheck(input.secondBaseFolder);
    if (!allRemoved) {
        m_window.HideLabel();
        m_window.ShowMessage(NotAllRemovedText, "Uninstall", MessageIcon::Exclamation);
        m_window.CloseWindow();
        return RemovalOutcome::NotAllRemoved;
    }
    DeleteRegistryEntries(input.programName);
    m_window.HideLabel();
    m_window.ShowMessage(input.programName + " was removed!", "Program Removed", MessageIcon::None);
    m_window.CloseWindow();
    return RemovalOutcome::Removed;
}

bool RemovalEngine::FilePass(const std::vector<std::string>& lines) {
    int budget = RemovalRetryBudget;
    bool allRemoved = true;
    for (std::size_t i = FirstFileLine; i < lines.size(); ++i) {
        // The last entry (the installed uninstaller) must survive a failed run to be run again.
        if (i + 1 == lines.size() && !allRemoved) {
            break;
        }
        if (!DeleteWithRetries(lines[i], budget)) {
            allRemoved = false;
        }
    }
    return allRemoved;
}

bool RemovalEngine::DeleteWithRetries(const std::string& entry, int& budget) {
    // Attributes stay as they are: a file its owner protected is not forced.
    DeleteFile(entry);
    bool exists = FileExists(entry);
    while (exists) {
        m_wait(RemovalRetryWaitMs);
        DeleteFile(entry);
        exists = FileExists(entry);
        if (--budget <= 0) {
            break;
        }
    }
    return !exists;
}

void RemovalEngine::FolderPass(const std::vector<std::string>& lines, const std::string& upperFirst,
                               const std::string& upperSecond) {
    std::string_view previousFolder;
    for (std::size_t i = FirstFileLine; i < lines.size(); ++i) {
        // The walk of an entry in the same folder as the one before repeats the very same
        // attempts on folders nothing has changed since, so it is left out.
        const std::string_view folder = FolderOf(lines[i]);
        if (i > FirstFileLine && folder == previousFolder) {
            continue;
        }
        previousFolder = folder;
        RemoveEmptiedFolders(lines[i], upperFirst, upperSecond);
    }
}

void RemovalEngine::RemoveEmptiedFolders(const std::string& entry, const std::string& upperFirst,
                                         const std::string& upperSecond) {
    const std::string upper = ToUpperPath(entry);
    const auto under = [&upper](const std::string& base) { return !base.empty() && upper.starts_with(base); };
    if (!under(upperFirst) && !under(upperSecond)) {
        return;
    }
    // Upper-casing keeps every offset, so the folder removed is the entry's own, as written.
    std::string::size_type end = upper.size();
    while (end > 0) {
        const std::string::size_type cut = upper.rfind(PathSeparator, end - 1);
        if (cut == std::string::npos) {
            return;
        }
        RemoveDirectory(entry.substr(0, cut + 1));
        const std::string_view folder = std::string_view(upper).substr(0, cut + 1);
        if (folder == upperFirst || folder == upperSecond) {
            return;
        }
        end = cut;
    }
}

void RemovalEngine::RenameCheck(const std::string& secondBaseFolder) {
    const std::string folder = secondBaseFolder.substr(0, secondBaseFolder.size() - 1);
    if (folder.empty()) {
        return;
    }
    const std::string renamed = folder + "_2";
    if (MoveFile(folder, renamed)) {
        MoveFile(renamed, folder);
    }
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
