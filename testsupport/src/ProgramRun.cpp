#include "testsupport/ProgramRun.h"

#include "sys/WholeFile.h"
#include "testsupport/Sandbox.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace {

// A setting the test's runner (pav_add_test) gives every test.
std::string RequiredSetting(const char* name) {
    const char* value = std::getenv(name);
    if (!value) {
        throw std::runtime_error(std::string(name) + " is not set; run the test through ctest");
    }
    return value;
}

// This process's environment with the "NAME=value" entries of `overrides` in place of its own.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> entries = overrides;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view current(*entry);
        const std::string_view name = current.substr(0, current.find('=') + 1);
        if (std::none_of(overrides.begin(), overrides.end(),
                         [&](const std::string& given) { return given.starts_with(name); })) {
            entries.emplace_back(current);
        }
    }
    return entries;
}

std::vector<char*> PointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Starts `argv` with its stdout and stderr on `output`, in `workingDir` when one is given; the
// child's id, or -1 (with errno) when it could not start.
pid_t StartProgram(std::vector<std::string> argv, const std::vector<std::string>& environment, int output,
                   const std::string& workingDir) {
    std::vector<std::string> entries = EnvironmentWith(environment);
    const std::vector<char*> args = PointersTo(argv);
    const std::vector<char*> envp = PointersTo(entries);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    if (!workingDir.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    }
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        errno = failed;
        return -1;
    }
    return pid;
}

// Waits for `pid`; its exit code, or -1 when a signal ended it (the signal in `signal`).
int WaitForExit(pid_t pid, int* signal = nullptr) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    if (signal) {
        *signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::vector<pid_t> ProcessesWithEnvironmentEntry(const std::string& entry) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = process.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos || std::stoi(name) == ::getpid()) {
            continue;
        }
        const std::string environment = ReadTextFile((process.path() / "environ").string());
        if (environment.find(std::string(1, '\0') + entry + '\0') != std::string::npos ||
            environment.starts_with(entry + '\0')) {
            found.push_back(std::stoi(name));
        }
    }
    return found;
}

std::string BinPath(const std::string& name) {
    return RequiredSetting("PAV_BIN_DIR") + "/" + name;
}

std::string TruncatedCopy(const std::string& file, std::size_t bytes, const std::string& name) {
    std::string head(bytes, '\0');
    if (!ReadFileStart(file, head.data(), bytes)) {
        throw std::runtime_error(file + " is shorter than " + std::to_string(bytes) + " bytes");
    }
    const std::string copy = SandboxPath(name);
    WriteTextFile(copy, head);
    return copy;
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDir) {
    ProgramResult result;
    std::error_code error;
    if (!workingDir.empty() && !std::filesystem::is_directory(workingDir, error)) {
        result.exitCode = 126;
        return result;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = StartProgram(argv, {}, fds[1], workingDir);
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        result.exitCode = 127;
        return result;
    }
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    result.exitCode = WaitForExit(pid, &result.signal);
    return result;
}

int RunQuietly(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) {
        return -1;
    }
    const pid_t pid = StartProgram(argv, environment, null, {});
    ::close(null);
    return pid < 0 ? -1 : WaitForExit(pid);
}

double SecondsToRun(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    const auto start = std::chrono::steady_clock::now();
    if (RunQuietly(argv, environment) != 0) {
        return -1;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
