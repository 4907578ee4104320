#pragma once
// The installed uninstaller's one job: copy itself into a fresh private folder, list the copy and
// then its folder for deletion at the next start, and start the copy, which then does the
// removal. The two processes share nothing but the copied file.
#include <string>

struct RelocationResult {
    bool started = false;
    std::string copyPath;
    std::string failure;  // what went wrong, for the user, when not started
};

RelocationResult RelocateUninstaller(const std::string& realPath);
