// Running programs for the tests and benchmarks: exit codes, output, the environment they get,
// and finding what they started.
#include "testsupport/ProgramRun.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <string>

namespace {

TEST(RunProgram, ExitCodeAndBothOutputsTogether) {
    const ProgramResult run = RunProgram("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.output, "out\nerr\n");
}

TEST(RunProgram, RunsInTheWorkingFolderAndSaysWhyItCouldNot) {
    const std::string folder = SandboxFolder();
    EXPECT_EQ(RunProgram("/bin/sh", {"-c", "pwd"}, folder).output, folder + "\n");
    EXPECT_EQ(RunProgram("/bin/sh", {"-c", "pwd"}, folder + "/missing").exitCode, 126);
    EXPECT_EQ(RunProgram(folder + "/no-such-program", {}).exitCode, 127);
    const ProgramResult killed = RunProgram("/bin/sh", {"-c", "kill -9 $$"});
    EXPECT_EQ(killed.exitCode, -1);
    EXPECT_EQ(killed.signal, SIGKILL);
}

TEST(RunQuietly, TheGivenEnvironmentReplacesTheProcesssOwn) {
    ::setenv("PAV_RUN_TEST", "own", 1);
    EXPECT_EQ(RunQuietly({"sh", "-c", "test \"$PAV_RUN_TEST\" = given"}, {"PAV_RUN_TEST=given"}), 0)
        << "found on PATH, with the value given";
    EXPECT_EQ(RunQuietly({"sh", "-c", "test \"$PAV_RUN_TEST\" = own"}), 0);
    EXPECT_EQ(RunQuietly({"sh", "-c", "exit 4"}), 4);
    EXPECT_EQ(RunQuietly({"pav-no-such-program"}), -1);
    EXPECT_LT(SecondsToRun({"sh", "-c", "exit 1"}), 0);
    EXPECT_GE(SecondsToRun({"true"}), 0);
    ::unsetenv("PAV_RUN_TEST");
}

TEST(ProcessesWithEnvironmentEntry, FindsTheWholeEntryOnly) {
    const pid_t child = ::fork();
    if (child == 0) {
        char* const argv[] = {const_cast<char*>("sleep"), const_cast<char*>("30"), nullptr};
        char* const envp[] = {const_cast<char*>("PAV_PROBE=one"), const_cast<char*>("X_PAV_LOOK=alike"),
                              nullptr};
        ::execve("/bin/sleep", argv, envp);
        ::_exit(127);
    }
    const auto found = [](const std::string& entry) {
        for (int wait = 0; wait < 100; ++wait) {
            const auto pids = ProcessesWithEnvironmentEntry(entry);
            if (!pids.empty()) {
                return pids;
            }
            ::usleep(10000);
        }
        return std::vector<pid_t>{};
    };
    EXPECT_EQ(found("PAV_PROBE=one"), std::vector<pid_t>{child});
    EXPECT_EQ(found("X_PAV_LOOK=alike"), std::vector<pid_t>{child}) << "the last entry too";
    EXPECT_TRUE(ProcessesWithEnvironmentEntry("PAV_LOOK=alike").empty()) << "a name's tail is not the name";
    EXPECT_TRUE(ProcessesWithEnvironmentEntry("PAV_PROBE=on").empty()) << "nor a value's head the value";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

}  // namespace
