#include "ChildProcess.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace {

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& input, std::optional<std::size_t> fileSizeLimit) {
    const char* bin = std::getenv("PAV_BIN_DIR");
    std::string path = program.starts_with('/') ? program : std::string(bin ? bin : ".") + "/" + program;
    int in[2], out[2], err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }
    std::vector<char*> argv{path.data()};
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    // The child inherits the limit, and the ignored signal that would otherwise end it at the limit.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    if (fileSizeLimit) {
        struct rlimit limit = saved;
        limit.rlim_cur = static_cast<rlim_t>(*fileSizeLimit);
        ::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    int rc = posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (rc != 0) {
        throw std::runtime_error("cannot start " + path);
    }
    // Small inputs fit the pipe; closing it gives the child end of input.
    if (!input.empty() && ::write(in[1], input.data(), input.size()) < 0) {
        throw std::runtime_error("cannot write to " + path);
    }
    ::close(in[1]);
    m_out = out[0];
    m_err = err[0];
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
        std::size_t end = m_buffer.find('\n');
        if (end != std::string::npos) {
            *line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            return true;
        }
        char buffer[4096];
        ssize_t count = ::read(m_out, buffer, sizeof buffer);
        if (count <= 0) {
            return false;
        }
        m_buffer.append(buffer, static_cast<std::size_t>(count));
    }
}

void ChildProcess::kill(int signal) {
    ::kill(m_pid, signal);
}

int ChildProcess::wait() {
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

int ChildProcess::finish(std::string* out, std::string* err) {
    *out = m_buffer + readAll(m_out);
    m_buffer.clear();
    *err = readAll(m_err);
    return wait();
}
