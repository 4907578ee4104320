#include "PrivateSoundServer.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr auto Patience = 10s;

std::string Program(const char* variable) {
    const char* path = std::getenv(variable);
    return path != nullptr ? path : "";
}

bool Connects(const std::string& socketPath) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

template <class Condition>
bool WaitFor(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

std::size_t FileSize(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

}  // namespace

PrivateSoundServer::PrivateSoundServer() {
    const std::string home = m_folder / "home";
    const std::string runtime = m_folder / "run";
    const std::string temporary = m_folder / "tmp";
    for (const std::string& folder : {home, runtime, temporary}) {
        std::filesystem::create_directories(folder);
        ::chmod(folder.c_str(), 0700);
    }
    const std::string socketPath = runtime + "/native";
    if (socketPath.size() >= sizeof(sockaddr_un::sun_path)) {
        m_problem = "the sandbox's path is too long for a socket: " + socketPath;
        return;
    }
    SetEnvironment("HOME", home.c_str());
    SetEnvironment("XDG_RUNTIME_DIR", runtime.c_str());
    SetEnvironment("TMPDIR", temporary.c_str());
    SetEnvironment("XDG_CONFIG_HOME", (home + "/.config").c_str());
    SetEnvironment("XDG_CACHE_HOME", (home + "/.cache").c_str());
    SetEnvironment("PULSE_SERVER", ("unix:" + socketPath).c_str());
    // No session bus and no display: nothing may start a bus daemon of its own for the server.
    SetEnvironment("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + runtime + "/no-bus").c_str());
    SetEnvironment("DISPLAY", nullptr);
    WriteFileInto(home, ".config/pulse/client.conf", "autospawn = no\nenable-shm = no\n");
    const std::string script = WriteFileInto(m_folder.path(), "server.pa",
        "load-module module-null-sink sink_name=quiet rate=" + std::to_string(Rate) + " channels=1\n"
        "load-module module-native-protocol-unix auth-anonymous=1 socket=" + socketPath + "\n"
        "set-default-sink quiet\n");

    // setpriv ends each with the test, even when the test crashes.
    m_daemon = std::make_unique<ChildProcess>("setpriv", std::vector<std::string>{
        "--pdeathsig", "KILL", Program("PAV_PULSEAUDIO"), "-n", "-F", script, "--daemonize=no",
        "--exit-idle-time=-1", "--disable-shm=yes", "--use-pid-file=no",
        "--log-target=file:" + (m_folder / "server.log")});
    if (!WaitForSocket()) {
        m_problem = "the sound server did not start: " + ReadTextFile(m_folder / "server.log");
        return;
    }
    m_recording = m_folder / "recording.raw";
    m_recorder = std::make_unique<ChildProcess>("setpriv", std::vector<std::string>{
        "--pdeathsig", "KILL", Program("PAV_PAREC"), "--device=quiet.monitor", "--raw", "--format=s16le",
        "--rate=" + std::to_string(Rate), "--channels=1", "--latency-msec=10", m_recording});
    if (!WaitForRecording()) {
        m_problem = "the recording of the sound server does not grow";
    }
}

PrivateSoundServer::~PrivateSoundServer() {
    Resume();
    for (auto* child : {m_recorder.get(), m_daemon.get()}) {
        if (child != nullptr) {
            child->kill(SIGTERM);
            child->wait();
        }
    }
    for (const auto& [name, value] : m_savedEnvironment) {
        SetEnvironment(name, value ? value->c_str() : nullptr);
    }
}

void PrivateSoundServer::SetEnvironment(const std::string& name, const char* value) {
    if (!m_savedEnvironment.contains(name)) {
        const char* old = std::getenv(name.c_str());
        m_savedEnvironment[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value != nullptr) {
        ::setenv(name.c_str(), value, 1);
    } else {
        ::unsetenv(name.c_str());
    }
}

bool PrivateSoundServer::WaitForSocket() const {
    const std::string socketPath = m_folder / "run/native";
    return WaitFor([&] { return Connects(socketPath); });
}

bool PrivateSoundServer::WaitForRecording() const {
    return WaitFor([&] { return RecordedSamples() > Rate / 10; });
}

std::size_t PrivateSoundServer::RecordedSamples() const {
    return FileSize(m_recording) / 2;
}

std::vector<std::int16_t> PrivateSoundServer::SamplesAfter(std::size_t from, std::size_t count) const {
    WaitFor([&] { return RecordedSamples() >= from + count; });
    std::ifstream file(m_recording, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(from * 2));
    std::vector<std::int16_t> samples(count);
    file.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(count * 2));
    samples.resize(static_cast<std::size_t>(file.gcount()) / 2);
    return samples;
}

void PrivateSoundServer::Stall() {
    m_daemon->kill(SIGSTOP);
}

void PrivateSoundServer::Resume() {
    if (m_daemon) {
        m_daemon->kill(SIGCONT);
    }
}
