#include "PrivateSpeechServer.h"

#include "ServerQueueLog.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr char kRecordSeparator = '\036';
}

PrivateSpeechServer::PrivateSpeechServer(std::string folder, std::chrono::milliseconds speakingTime)
    : m_folder(std::move(folder)), m_speakingTime(speakingTime) {
    fs::remove_all(m_folder);
    for (const char* sub : {"conf/modules", "home", "run", "log"}) {
        fs::create_directories(fs::path(m_folder) / sub);
    }
    writeConfiguration();
}

PrivateSpeechServer::~PrivateSpeechServer() {
    stop();
}

void PrivateSpeechServer::writeConfiguration() const {
    std::ofstream conf(m_folder + "/conf/speechd.conf");
    conf << "AddModule \"recorder\" \"sd_generic\" \"recorder.conf\"\n"
         << "DefaultModule recorder\n"
         << "DefaultLanguage \"en\"\n"
         << "AudioOutputMethod \"libao\"\n"
         << "LogLevel 5\n";  // the log then holds each queued text exactly
    std::ofstream module(m_folder + "/conf/modules/recorder.conf");
    const double seconds = static_cast<double>(m_speakingTime.count()) / 1000.0;
    // $DATA must stand in single quotes: the module escapes quotes for that form only.
    module << "GenericExecuteSynth \"sleep " << seconds << "; printf '%s\\\\036' '$DATA' >> " << m_folder
           << "/spoken\"\n"
           << "GenericLanguage \"en\" \"en\" \"utf-8\"\n"
           << "GenericLanguage \"en-US\" \"en\" \"utf-8\"\n"
           << "AddVoice \"en\" \"MALE1\" \"x\"\n"
           << "GenericMaxChunkLength 100000\n"
           << "GenericDelimiters \"\\x01\"\n";
    std::ofstream(m_folder + "/home/.libao") << "default_driver=null\n";
}

bool PrivateSpeechServer::start() {
    // Everything the child needs is made before the fork: in a process with other threads, the
    // child may call only async-signal-safe functions (no allocation, no setenv) before exec.
    const std::string conf = m_folder + "/conf";
    const std::string sock = socketPath();
    const std::string pidFile = m_folder + "/sd.pid";
    const std::string log = m_folder + "/log";
    const std::string out = m_folder + "/log/server.out";
    std::vector<std::string> environment = {"HOME=" + m_folder + "/home",
                                            "XDG_RUNTIME_DIR=" + m_folder + "/run"};
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view item(*entry);
        if (!item.starts_with("HOME=") && !item.starts_with("XDG_RUNTIME_DIR=")) {
            environment.emplace_back(item);
        }
    }
    std::vector<char*> envp;
    for (std::string& item : environment) {
        envp.push_back(item.data());
    }
    envp.push_back(nullptr);
    const char* argv[] = {
        "speech-dispatcher", "-s", "-t",        "0",    "-C", conf.c_str(), "-S", sock.c_str(), "-P",
        pidFile.c_str(),     "-L", log.c_str(), nullptr};
    const int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) {
            _exit(1);
        }
        setpgid(0, 0);  // its voice modules join its group, so that stop() can end them all
        if (output >= 0) {
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
        }
        execvpe(argv[0], const_cast<char* const*>(argv), envp.data());
        _exit(127);
    }
    if (output >= 0) {
        ::close(output);
    }
    for (int i = 0; i < 200; ++i) {
        if (acceptsConnections()) {
            return true;
        }
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds{20});
    }
    return false;
}

bool PrivateSpeechServer::acceptsConnections() const {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = socketPath();
    path.copy(addr.sun_path, sizeof(addr.sun_path) - 1);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    close(fd);
    return ok;
}

void PrivateSpeechServer::stop() {
    if (m_pid <= 0) {
        return;
    }
    kill(m_pid, SIGCONT);
    kill(m_pid, SIGTERM);
    // A server that does not end within a few seconds (one waiting on a voice module, say) is
    // killed with its whole group, so that no test ever waits on it for good.
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 300 && !ended; ++i) {
        ended = waitpid(m_pid, &status, WNOHANG) == m_pid;
        if (!ended) {
            std::this_thread::sleep_for(std::chrono::milliseconds{10});
        }
    }
    if (!ended) {
        kill(-m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
    }
    m_pid = -1;
    std::error_code ignored;
    fs::remove(socketPath(), ignored);
}

void PrivateSpeechServer::pause() {
    if (m_pid > 0) {
        kill(m_pid, SIGSTOP);
    }
}

void PrivateSpeechServer::resume() {
    if (m_pid > 0) {
        kill(m_pid, SIGCONT);
    }
}

std::string PrivateSpeechServer::address() const {
    return "unix_socket:" + socketPath();
}

void PrivateSpeechServer::useFromThisProcess() const {
    setenv("SPEECHD_ADDRESS", address().c_str(), 1);
    setenv("SPEECHD_CMD", "/bin/false", 1);
}

std::vector<std::string> PrivateSpeechServer::spoken() const {
    std::ifstream in(m_folder + "/spoken", std::ios::binary);
    std::vector<std::string> result;
    std::string item;
    while (std::getline(in, item, kRecordSeparator)) {
        result.push_back(item);
    }
    return result;
}

std::vector<std::string> PrivateSpeechServer::waitForSpoken(std::size_t count,
                                                            std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto result = spoken();
    while (result.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
        result = spoken();
    }
    return result;
}

std::vector<PrivateSpeechServer::Queued> PrivateSpeechServer::queued() const {
    std::vector<Queued> result;
    for (const ServerQueueLog::Entry& entry : ServerQueueLog(logPath()).entries()) {
        result.push_back({entry.text, entry.priority});
    }
    return result;
}

std::vector<PrivateSpeechServer::Queued> PrivateSpeechServer::waitForQueued(
    std::size_t count, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto result = queued();
    while (result.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
        result = queued();
    }
    return result;
}
