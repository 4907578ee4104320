#include "testsupport/ProgramRun.h"

#include "sys/WholeFile.h"
#include "testsupport/Sandbox.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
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

// Where a started program's standard streams go; a negative input keeps this process's own.
struct Streams {
    int input = -1;
    int output = -1;
    int errors = -1;
};

// Starts `argv` on `streams`, in `workingDir` when one is given; the child's id, or -1 (with
// errno) when it could not start. The pipes handed in are close-on-exec, so that a child holds
// no end of another's pipe.
pid_t StartProgram(std::vector<std::string> argv, const std::vector<std::string>& environment,
                   const Streams& streams, const std::string& workingDir) {
    std::vector<std::string> entries = EnvironmentWith(environment);
    const std::vector<char*> args = PointersTo(argv);
    const std::vector<char*> envp = PointersTo(entries);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (streams.input >= 0) {
        posix_spawn_file_actions_adddup2(&actions, streams.input, STDIN_FILENO);
    }
    posix_spawn_file_actions_adddup2(&actions, streams.output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, streams.errors, STDERR_FILENO);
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

// Starts `argv` as StartProgram does, unable to grow any file past `bytes`: the limit and the
// ignored signal that would otherwise end it there are inherited, then this process's own come
// back.
pid_t StartProgramWithFileLimit(const std::vector<std::string>& argv, const Streams& streams,
                                std::size_t bytes) {
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit limit = saved;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    const auto savedHandler = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const pid_t pid = StartProgram(argv, {}, streams, {});
    const int error = errno;
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, savedHandler);
    errno = error;
    return pid;
}

void MakePipe(int (&fds)[2]) {
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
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
    MakePipe(fds);
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = StartProgram(argv, {}, {.output = fds[1], .errors = fds[1]}, workingDir);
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
    const pid_t pid = StartProgram(argv, environment, {.output = null, .errors = null}, {});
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

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& input, std::optional<std::size_t> fileSizeLimit) {
    int in[2], out[2], err[2];
    MakePipe(in);
    MakePipe(out);
    MakePipe(err);
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    const Streams streams{.input = in[0], .output = out[1], .errors = err[1]};
    m_pid = fileSizeLimit ? StartProgramWithFileLimit(argv, streams, *fileSizeLimit)
                          : StartProgram(argv, {}, streams, {});
    for (int fd : {in[0], out[1], err[1]}) {
        ::close(fd);
    }
    if (m_pid < 0) {
        for (int fd : {in[1], out[0], err[0]}) {
            ::close(fd);
        }
        throw std::runtime_error("cannot start " + program);
    }
    m_out = out[0];
    m_err = err[0];
    // Small inputs fit the pipe; closing it gives the child the end of its input.
    const bool written = input.empty() || ::write(in[1], input.data(), input.size()) >= 0;
    ::close(in[1]);
    if (!written) {
        // No destructor runs after a throw here.
        kill(SIGKILL);
        wait();
        ::close(m_out);
        ::close(m_err);
        throw std::runtime_error("cannot write to " + program);
    }
}

ChildProcess::~ChildProcess() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        wait();
    }
    ::close(m_out);
    ::close(m_err);
}

bool ChildProcess::readLine(std::string* line) {
    while (true) {
        const std::size_t end = m_buffer.find('\n');
        if (end != std::string::npos) {
            *line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            return true;
        }
        char buffer[4096];
        const ssize_t count = ::read(m_out, buffer, sizeof buffer);
        if (count <= 0) {
            return false;
        }
        m_buffer.append(buffer, static_cast<std::size_t>(count));
    }
}

void ChildProcess::kill(int signal) {
    // Once waited for, the id may be another process's.
    if (m_pid > 0) {
        ::kill(m_pid, signal);
    }
}

int ChildProcess::wait() {
    if (m_pid > 0) {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        m_exitCode = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    }
    return m_exitCode;
}

int ChildProcess::finish(std::string* out, std::string* err) {
    // Both pipes at once: a child that fills one while this reads the other would wait forever.
    *out = std::move(m_buffer);
    m_buffer.clear();
    err->clear();
    pollfd fds[] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
    std::string* texts[] = {out, err};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("poll failed");
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                fds[i].fd = -1;  // poll skips a negative one; the pipe is closed with the object
            }
        }
    }
    return wait();
}

ProgramOutputs RunToEnd(const std::string& program, const std::vector<std::string>& args,
                        const std::string& input, std::optional<std::size_t> fileSizeLimit) {
    ChildProcess child(program, args, input, fileSizeLimit);
    ProgramOutputs outputs;
    outputs.code = child.finish(&outputs.out, &outputs.err);
    return outputs;
}
