#include "shell/Shell.h"

#include "Association.h"
#include "CommandWords.h"
#include "DetachedProcess.h"
#include "sys/Errors.h"
#include "sys/Files.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Any value above 32 means success to the callers.
constexpr std::intptr_t Started = 42;

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool IsUrl(const std::string& file) {
    return file.find("://") != std::string::npos;
}

// A bare program name is looked for beside the running program first, then along PATH, as the
// platform's loader of programs does.
std::string ResolveProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return name;
    }
    const std::string programFolder = ProgramFolder();
    if (!programFolder.empty() && IsExecutableFile(programFolder + "/" + name)) {
        return programFolder + "/" + name;
    }
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (IsExecutableFile(candidate)) {
            return candidate;
        }
    }
    return std::string();
}

std::vector<std::string> Concatenate(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<std::string> CommandFor(const std::string& file, const std::string& verb,
                                    const std::string& parameters) {
    const std::vector<std::string> extra = SplitCommandLine(parameters);
    if (!IsUrl(file)) {
        if (const auto command = AssociatedCommand(file, verb)) {
            return Concatenate(SubstituteFile(SplitCommandLine(*command), file), extra);
        }
        if (verb == "open" && IsExecutableFile(file)) {
            // A path, never a name to search for: the file meant is the one that was checked.
            return Concatenate({file.find('/') == std::string::npos ? "./" + file : file}, extra);
        }
    }
    if (verb == "open" && !ResolveProgram("xdg-open").empty()) {
        return {"xdg-open", file};
    }
    return {};
}

std::intptr_t FromErrno(int error) {
    switch (error) {
    case ENOENT: return SE_ERR_FNF;
    case ENOTDIR:
    case ENAMETOOLONG: return SE_ERR_PNF;
    case ENOEXEC: return SE_ERR_BADFORMAT;
    case ENOMEM:
    case EAGAIN: return SE_ERR_OOM;
    default: return SE_ERR_ACCESSDENIED;
    }
}

std::intptr_t Fail(std::intptr_t code, const std::string& reason) {
    SetLastErrorText(static_cast<DWORD>(code), reason);
    return code;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::vector<std::string> ShellOpenCommand(const std::string& file, const std::string& parameters) {
    return CommandFor(file, "open", parameters);
}

std::intptr_t FindExecutable(const std::string& file, const std::string& directory, std::string* result) {
    result->clear();
    const std::string path = file.empty() || file.front() == '/' || directory.empty() ? file : directory + "/" + file;
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
        return Fail(SE_ERR_FNF, "The file \"" + path + "\" does not exist.");
    }
    const auto command = AssociatedCommand(path, "open");
    const std::vector<std::string> words = command ? SplitCommandLine(*command) : std::vector<std::string>();
    if (words.empty()) {
        return Fail(SE_ERR_NOASSOC, "No program is registered to open \"" + path + "\".");
    }
    const std::string program = ResolveProgram(words.front());
    if (program.empty() || !IsExecutableFile(program)) {
        return Fail(SE_ERR_FNF, "The program \"" + words.front() + "\" registered to open \"" + path +
                                    "\" was not found.");
    }
    *result = program;
    return Started;
}

std::intptr_t ShellExecute(HWND /*owner*/, const char* verb, const std::string& file,
                           const std::string& parameters, const std::string& directory, int /*show*/) {
    const std::string action = verb == nullptr || *verb == '\0' ? std::string("open") : std::string(verb);
    if (file.empty()) {
        return Fail(SE_ERR_FNF, "No file to open.");
    }
    struct stat info {};
    if (!IsUrl(file) && ::stat(file.c_str(), &info) != 0) {
        const int error = errno;
        return Fail(FromErrno(error), "Cannot open \"" + file + "\": " + std::strerror(error));
    }
    if (!directory.empty() && !IsFolder(directory)) {
        return Fail(SE_ERR_PNF, "The working folder \"" + directory + "\" does not exist.");
    }
    const std::vector<std::string> command = CommandFor(file, action, parameters);
    if (command.empty()) {
        return Fail(SE_ERR_NOASSOC, "No program is associated with \"" + file + "\" for \"" + action + "\".");
    }
    const std::string program = ResolveProgram(command.front());
    if (program.empty()) {
        return Fail(SE_ERR_FNF, "The program \"" + command.front() + "\" was not found.");
    }
    if (const int error = StartDetached(program, command, directory); error != 0) {
        return Fail(FromErrno(error), "Cannot start \"" + program + "\": " + std::strerror(error));
    }
    return Started;
}
