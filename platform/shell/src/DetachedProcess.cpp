#include "DetachedProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

extern char** environ;

namespace {

// Only async-signal-safe calls from here on: the caller may have threads.
[[noreturn]] void ReportAndExit(int pipe, int error) {
    ssize_t ignored = ::write(pipe, &error, sizeof error);
    (void)ignored;
    ::_exit(127);
}

[[noreturn]] void RunProgram(int pipe, const char* program, char* const* argv, const char* directory) {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &standard, nullptr);
    ::sigaction(SIGCHLD, &standard, nullptr);
    if (directory != nullptr && ::chdir(directory) != 0) {
        ReportAndExit(pipe, errno);
    }
    ::execve(program, argv, environ);
    ReportAndExit(pipe, errno);
}

int ReadResult(int pipe) {
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(pipe, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    // End of file without data: exec closed the pipe, the program runs.
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

}  // namespace

int StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& directory) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const char* folder = directory.empty() ? nullptr : directory.c_str();

    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        return errno;
    }
    const pid_t middle = ::fork();
    if (middle < 0) {
        const int error = errno;
        ::close(pipe[0]);
        ::close(pipe[1]);
        return error;
    }
    if (middle == 0) {
        ::close(pipe[0]);
        ::setsid();
        const pid_t child = ::fork();
        if (child < 0) {
            ReportAndExit(pipe[1], errno);
        }
        if (child == 0) {
            RunProgram(pipe[1], program.c_str(), argv.data(), folder);
        }
        ::_exit(0);
    }
    ::close(pipe[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    const int error = ReadResult(pipe[0]);
    ::close(pipe[0]);
    return error;
}
