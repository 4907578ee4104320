// The speech server the library starts when none is running: the program that used it ends, and
// within moments nothing it started is left, neither the server nor its output modules. This
// runs the system's real server, in a runtime folder of its own.
#include "testsupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

using SayFn = int(const char*, int);

// The game's side, in a process of its own: speak until the started server answers, then end
// as the game ends (static destruction at exit). Exit code 0 once a text was queued.
[[noreturn]] void UseTheLibraryAndExit(const std::string& runtime) {
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("HOME", runtime.c_str(), 1);
    unsetenv("SPEECHD_ADDRESS");
    unsetenv("SPEECHD_CMD");
    void* library = dlopen((std::string(std::getenv("PAV_BIN_DIR")) + "/JFWAPI32.so").c_str(), RTLD_NOW);
    auto* say = library ? reinterpret_cast<SayFn*>(dlsym(library, "JFWSayString")) : nullptr;
    if (!say) {
        std::_Exit(3);
    }
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (say("Roll number  1", 0) == 1) {
            std::exit(0);
        }
        std::this_thread::sleep_for(100ms);
    }
    std::exit(2);
}

// A private runtime folder; on every way out, whatever still runs with it in its environment
// (this test's own server and modules) is killed and the folder removed.
class RuntimeFolder {
public:
    RuntimeFolder() {
        char folder[] = "/tmp/pav-speech-XXXXXX";  // short: the socket path must fit sun_path
        if (mkdtemp(folder)) {
            m_path = folder;
        }
    }
    ~RuntimeFolder() {
        for (const pid_t pid : Running()) {
            kill(pid, SIGKILL);
        }
        if (!m_path.empty()) {
            std::filesystem::remove_all(m_path);
        }
    }
    const std::string& path() const { return m_path; }
    std::vector<pid_t> Running() const { return ProcessesWithEnvironmentEntry("XDG_RUNTIME_DIR=" + m_path); }

private:
    std::string m_path;
};

TEST(SpeechServerLifetime, NothingTheLibraryStartedOutlivesTheProgram) {
    const RuntimeFolder runtime;
    ASSERT_FALSE(runtime.path().empty());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UseTheLibraryAndExit(runtime.path());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "2: no speech server answered; 3: the library did not load";

    std::vector<pid_t> left = runtime.Running();
    for (int wait = 0; wait < 30 && !left.empty(); ++wait) {
        std::this_thread::sleep_for(100ms);
        left = runtime.Running();
    }
    EXPECT_TRUE(left.empty()) << left.size() << " process(es) started for the program still run";
}

}  // namespace
