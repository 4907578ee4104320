#pragma once
// The installed uninstaller's one job: copy itself to a fresh temporary file and start that copy,
// which then does the removal. The two processes share nothing but the copied file.
#include <string>

struct RelocationResult {
    bool started = false;
    std::string copyPath;
    std::string failure;  // what went wrong, for the user, when not started
};

RelocationResult RelocateUninstaller(const std::string& realPath);
