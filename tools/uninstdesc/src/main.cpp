// uninstdesc: makes an installed uninstaller from the shipped one by appending the description.
#include "uninstdesc/DescriptionWriter.h"

#include <fstream>
#include <iostream>

namespace {

constexpr const char* Usage =
    "usage: uninstdesc EXECUTABLE OUTPUT PROGRAM-NAME FIRST-BASE SECOND-BASE [FILE...]\n"
    "       uninstdesc EXECUTABLE OUTPUT PROGRAM-NAME FIRST-BASE SECOND-BASE --files-from LIST\n"
    "Writes OUTPUT as a copy of EXECUTABLE with an uninstall description appended. The files are\n"
    "removed in the order given (LIST: one path a line); put the installed uninstaller (OUTPUT)\n"
    "last, so that it survives an unsuccessful run. A path ending in \"/\" is a folder the install\n"
    "created, removed once it is empty. Every path is a full one.\n";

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

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--help") {
        std::cout << Usage;
        return 0;
    }
    if (args.size() < 5) {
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
