#include "SpeechServer.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// With the synthesiser's module the server is ready in well under a second.
constexpr auto kReadyPatience = std::chrono::seconds(5);
constexpr auto kStopGrace = std::chrono::milliseconds(1000);
constexpr auto kPoll = std::chrono::milliseconds(20);
// Its idle exit stays on as a second line for a module that outlives this process.
constexpr const char* kIdleSeconds = "5";

bool Accepts(const std::string& socketPath) {
    sockaddr_un address{};
    if (socketPath.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// In the child: async-signal-safe calls only, the parent has threads.
[[noreturn]] void RunServer(char* const* argv) {
    ::setsid();  // its own session and group: the game's terminal signals are not its, and
                 // stop() reaches its output modules through the group
    // Killed with the thread that started it, should the game itself be killed.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &standard, nullptr);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    ::execvp(argv[0], argv);
    ::_exit(127);
}

}  // namespace

bool SpeechServer::start(const std::string& socketPath) {
    if (m_pid > 0) {
        return Accepts(socketPath);
    }
    const char* command = std::getenv("SPEECHD_CMD");
    std::vector<std::string> args{command && *command ? command : "speech-dispatcher",
                                  "--run-single",
                                  "--timeout",
                                  kIdleSeconds,
                                  "--communication-method",
                                  "unix_socket",
                                  "--socket-path",
                                  socketPath};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        RunServer(argv.data());
    }
    if (m_pid < 0) {
        return false;
    }
    const auto deadline = Clock::now() + kReadyPatience;
    while (Clock::now() < deadline) {
        if (Accepts(socketPath)) {
            return true;
        }
        int status = 0;
        const pid_t reaped = ::waitpid(m_pid, &status, WNOHANG);
        if (reaped == m_pid || (reaped < 0 && errno == ECHILD)) {
            m_pid = -1;  // it gave up (another server took the socket, or it cannot start)
            return Accepts(socketPath);
        }
        std::this_thread::sleep_for(kPoll);
    }
    stop();
    return false;
}

void SpeechServer::stop() {
    if (m_pid <= 0) {
        return;
    }
    ::kill(-m_pid, SIGTERM);
    const auto deadline = Clock::now() + kStopGrace;
    int status = 0;
    pid_t reaped = 0;
    while ((reaped = ::waitpid(m_pid, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(kPoll);
    }
    // The output modules go with the group, whether the server answered or not.
    ::kill(-m_pid, SIGKILL);
    if (reaped == 0) {
        ::waitpid(m_pid, &status, 0);
    }
    m_pid = -1;
}
