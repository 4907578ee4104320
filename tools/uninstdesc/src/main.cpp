// uninstdesc: makes an installed uninstaller from the shipped one by appending the description.
#include "uninstdesc/DescriptionWriter.h"
#include "uninstall/DescriptionCheck.h"
#include "uninstall/UninstallDescription.h"

#include <fstream>
#include <iostream>

namespace {

constexpr const char* Usage =
    "usage: uninstdesc EXECUTABLE OUTPUT PROGRAM-NAME FIRST-BASE SECOND-BASE [FILE...]\n"
    "       uninstdesc EXECUTABLE OUTPUT PROGRAM-NAME FIRST-BASE SECOND-BASE --files-from LIST\n"
    "       uninstdesc --list UNINSTALLER\n"
    "Writes OUTPUT as a copy of EXECUTABLE with an uninstall description appended. The files are\n"
    "removed in the order given (LIST: one path a line); put the installed uninstaller (OUTPUT)\n"
    "last, so that it survives an unsuccessful run. A path ending in \"/\" is a folder the install\n"
    "created, removed once it is empty. Every path is a full one. --list prints the lines of an\n"
    "installed uninstaller's description, one a line.\n";

bool ReadList(const std::string& path, std::vector<std::string>& files) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            files.push_back(line);
        }
    }
    return !in.bad();
}

// A sound description's lines hold no line break, so each prints as one line.
int ListDescription(const std::string& uninstaller) {
    std::vector<std::string> lines;
    ReadUninstallDescription(uninstaller, lines);
    if (FindDescriptionProblem(lines)) {
        std::cerr << "uninstdesc: " << uninstaller << " carries no sound uninstall description\n";
        return 1;
    }
    for (const std::string& line : lines) {
        std::cout << line << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--list") {
        return ListDescription(args[1]);
    }
    if (args.size() < 5 || args[0] == "--help") {
        std::cerr << Usage;
        return 2;
    }
    UninstallDescriptionText description{args[2], args[3], args[4], {}};
    if (args.size() == 7 && args[5] == "--files-from") {
        if (!ReadList(args[6], description.files)) {
            std::cerr << "uninstdesc: cannot read the file list " << args[6] << "\n";
            return 1;
        }
    } else {
        description.files.assign(args.begin() + 5, args.end());
    }
    std::string failure;
    if (!WriteUninstaller(args[0], args[1], description, failure)) {
        std::cerr << "uninstdesc: " << failure << "\n";
        return 1;
    }
    return 0;
}
