#pragma once
// The removal run behind the Yes button: deletes the listed files with a shared retry budget,
// removes the folders that leaves empty up to the base folders, and deletes the program's two
// registry entries only when every file is gone; then one outcome message and the window closes.
// It touches nothing outside the description; it defers no listed file to the next start.
// Every deletion is made relative to folders opened without following a link (FolderChain), and
// a file that another process has open or mapped is kept (read from /proc once per pass and once
// per retry).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "sys/FilesInUse.h"
#include "sys/Types.h"
#include "uninstall/FolderChain.h"
#include "uninstall/RemovalWindow.h"

inline constexpr int RemovalRetryBudget = 40;
inline constexpr DWORD RemovalRetryWaitMs = 100;
inline constexpr const char* RenameCheckSuffix = "_2";
inline constexpr int RenameBackAttempts = 40;  // with a wait before each further one
inline constexpr const char* InstalledProgramsPath = "Software->Quendrix Install->Installed Programs";
inline constexpr const char* UninstallPath = "Software->Microsoft->Windows->CurrentVersion->Uninstall";
inline constexpr const char* RemovingText = "Removing software. Please wait...";
inline constexpr const char* NotAllRemovedText =
    "Not all files were removed! Make sure the program you are trying to remove (or any of its "
    "files) is not currently open, and then try to uninstall the program again.";

// FolderLeftRenamed: every file went, but the second base folder could not be renamed back
// after the rename check; the user is told where it is instead of being told of success.
enum class RemovalOutcome { Removed, NotAllRemoved, FolderLeftRenamed };

// The description's fields as the run reads and changes them (the base folders gain a "/").
struct RemovalInput {
    const std::vector<std::string>& lines;
    const std::string& programName;
    std::string& firstBaseFolder;
    std::string& secondBaseFolder;
};

class RemovalEngine {
public:
    using Wait = std::function<void(DWORD milliseconds)>;

    // `wait` is the pause before each retry; the platform's Sleep unless a test counts them.
    explicit RemovalEngine(RemovalWindow& window, Wait wait = {});

    RemovalOutcome Run(RemovalInput input);

private:
    bool FilePass(const std::vector<std::string>& lines);
    bool DeleteWithRetries(const std::string& entry, int& budget, FilesInUse& inUse);
    // True when nothing is left at the entry: deleted now, or not there.
    bool DeleteEntry(const std::string& entry, const FilesInUse& inUse);
    // The bases upper-cased with their separator; an empty one stands for no base.
    void FolderPass(const std::vector<std::string>& lines, const std::string& upperFirst,
                    const std::string& upperSecond);
    void RemoveEmptiedFolders(const std::string& entry, const std::string& upperFirst,
                              const std::string& upperSecond);
    void RemoveFolder(std::string_view folder);
    // The message for the user when the folder is left renamed.
    std::optional<std::string> RenameCheck(const std::string& secondBaseFolder);
    static void DeleteRegistryEntries(const std::string& programName);

    RemovalWindow& m_window;
    Wait m_wait;
    FolderChain m_folders;
};
