// Runs every test of the program in a process of its own: the scripted dice control takes its
// faces from one file per process, read at the first roll, so each test needs a fresh process
// to start from its own script. A run given a filter (as each child is) runs in-process.
// The speech library a child finds by name comes from its library path: the recording one,
// unless the test's name asks for none or for one that lacks an entry point.
#include <gtest/gtest.h>

#include <QApplication>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

bool HasFilter(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_filter", 14) == 0 ||
            std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> AllTests() {
    std::vector<std::string> names;
    const auto& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const auto& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            names.push_back(std::string(suite.name()) + "." + suite.GetTestInfo(t)->name());
        }
    }
    return names;
}

std::string SpeechLibraryFolder(const std::string& test) {
    const char* variable = test.find("WithoutSpeechLibrary") != std::string::npos   ? nullptr
                           : test.find("WithoutSayEntryPoint") != std::string::npos ? "QUINTOR_STOP_ONLY_DIR"
                                                                                    : "QUINTOR_RECORDING_DIR";
    const char* folder = variable ? std::getenv(variable) : nullptr;
    return folder ? folder : "";
}

int RunChild(const char* program, const std::string& test) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("LD_LIBRARY_PATH", SpeechLibraryFolder(test).c_str(), 1);
        const std::string filter = "--gtest_filter=" + test;
        execl(program, program, filter.c_str(), static_cast<char*>(nullptr));
        std::perror("exec");
        _exit(127);
    }
    // A test that hangs (a modal window nobody closes) is ended and counted as failed.
    const char* patienceSetting = std::getenv("QUINTOR_TEST_PATIENCE");
    const int Patience = patienceSetting ? std::atoi(patienceSetting) : 120;  // seconds
    int status = 0;
    for (int waited = 0; child > 0; ++waited) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            break;
        }
        if (done < 0) {
            return -1;
        }
        if (waited == Patience * 10) {
            std::cout << test << " did not finish in " << Patience << " s\n";
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        usleep(100000);
    }
    if (child < 0) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
    const bool inProcess = HasFilter(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (inProcess) {
        QApplication app(argc, argv);
        return RUN_ALL_TESTS();
    }
    std::vector<std::string> failed;
    for (const std::string& test : AllTests()) {
        if (RunChild("/proc/self/exe", test) != 0) {
            failed.push_back(test);
        }
    }
    for (const std::string& test : failed) {
        std::cout << "FAILED in its own process: " << test << "\n";
    }
    return failed.empty() ? 0 : 1;
}
