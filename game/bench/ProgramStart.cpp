#include "ProgramStart.h"

#include "sys/Environment.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

bool LogHas(const std::string& text) {
    std::ifstream in(LogPath());
    for (std::string line; std::getline(in, line);) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string LogPath() {
    return EnvironmentValue("PAV_REGISTRY") + "/../speech.log";
}

StartedProgram StartUntilMarker(const std::string& path, const char* argument, const std::string& marker,
                                const ChildSetting& setting) {
    std::filesystem::remove(LogPath());
    const auto start = std::chrono::steady_clock::now();
    // Forked, not spawned: a spawn runs on this process's memory until the exec, and that would
    // count in the child's peak.
    const pid_t child = fork();
    if (child == 0) {
        setenv("QUINTOR_SPEECH_LOG", LogPath().c_str(), 1);
        setenv("LD_LIBRARY_PATH",
               (EnvironmentValue("QUINTOR_RECORDING_DIR") + ":" + EnvironmentValue("PAV_BIN_DIR")).c_str(),
               1);
        for (const auto& [name, value] : setting.environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        if (!setting.cpus.empty()) {
            cpu_set_t cpus;
            CPU_ZERO(&cpus);
            for (const int cpu : setting.cpus) {
                CPU_SET(cpu, &cpus);
            }
            if (sched_setaffinity(0, sizeof cpus, &cpus) != 0) {
                _exit(126);
            }
        }
        execl(path.c_str(), path.c_str(), argument, static_cast<char*>(nullptr));
        _exit(127);
    }
    StartedProgram started;
    while (!LogHas(marker)) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            return started;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    started.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    kill(child, SIGTERM);
    rusage usage{};
    wait4(child, nullptr, 0, &usage);
    started.peakKilobytes = usage.ru_maxrss;
    return started;
}

double StartUpSeconds(const std::string& path, const char* argument, const std::string& marker) {
    return StartUntilMarker(path, argument, marker).seconds;
}
