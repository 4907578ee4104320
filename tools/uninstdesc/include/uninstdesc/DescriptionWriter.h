#pragma once
// Builds an installed uninstaller: a copy of the shipped uninstaller executable with an uninstall
// description appended (one line each for the program's name, the two base folders and every
// file to remove, each ended by CR LF), then the marker and the executable's original size as a
// 14-byte decimal field, in exactly the layout the uninstaller's reader expects.
#include <string>
#include <vector>

struct UninstallDescriptionText {
    std::string programName;
    std::string firstBaseFolder;
    std::string secondBaseFolder;
    std::vector<std::string> files;  // in deletion order; the installed uninstaller comes last
};

// The appended bytes for an executable of `executableSize` bytes. Empty with `failure` set (naming
// the line) when the lines are not a sound description (see uninstall/DescriptionCheck.h) or the
// size does not fit.
std::string EncodeUninstallDescription(const UninstallDescriptionText& description,
                                       unsigned long long executableSize, std::string& failure);

// Writes `output` as `executable` plus the description, atomically, with the executable's mode.
// Refuses an executable that already carries a description, and an output that is not the last
// file listed or whose name would not make it relocate ("...uninstall").
bool WriteUninstaller(const std::string& executable, const std::string& output,
                      const UninstallDescriptionText& description, std::string& failure);
