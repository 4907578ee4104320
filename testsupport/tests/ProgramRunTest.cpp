// Running programs for the tests and benchmarks: exit codes, output, the environment they get,
// and finding what they started.
#include "testsupport/ProgramRun.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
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

TEST(ChildProcess, TakesItsInputAndKeepsItsOutputsApart) {
    const ProgramOutputs run =
        RunToEnd("/bin/sh", {"-c", "read line; echo \"got $line\"; echo err >&2; exit 3"}, "hi\n");
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.out, "got hi\n");
    EXPECT_EQ(run.err, "err\n");
    EXPECT_THROW(ChildProcess(SandboxFolder() + "/no-such-program", {}), std::runtime_error);
}

// Much error output while the standard output stays open: read one after the other, both would
// wait for ever.
TEST(ChildProcess, FinishReadsBothOutputsAsTheyCome) {
    ChildProcess child("/bin/sh", {"-c", "head -c 200000 /dev/zero >&2; echo done"});
    std::string out, err;
    EXPECT_EQ(child.finish(&out, &err), 0);
    EXPECT_EQ(out, "done\n");
    EXPECT_EQ(err.size(), 200000u);
}

TEST(ChildProcess, ReadsLinesWhileItRunsAndTellsTheSignalThatEndedIt) {
    ChildProcess child("/bin/sh", {"-c", "echo one; echo two; exec sleep 30"});
    std::string line;
    ASSERT_TRUE(child.readLine(&line));
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(child.readLine(&line));
    EXPECT_EQ(line, "two");
    child.kill(SIGKILL);
    EXPECT_FALSE(child.readLine(&line));
    EXPECT_EQ(child.wait(), 128 + SIGKILL);
    // Asked again, it waits for no other child of this process.
    ChildProcess other("/bin/sh", {"-c", "exit 7"});
    EXPECT_EQ(child.wait(), 128 + SIGKILL);
    EXPECT_EQ(other.wait(), 7);
}

TEST(ChildProcess, AFileSizeLimitFailsTheWriteBeyondAndStaysWithTheChild) {
    struct rlimit before {};
    ::getrlimit(RLIMIT_FSIZE, &before);
    const std::string file = SandboxFolder() + "/limited";
    ChildProcess child("/bin/sh", {"-c", "head -c 5000 /dev/zero > " + file}, "", 1000);
    std::string out, err;
    EXPECT_NE(child.finish(&out, &err), 0);
    EXPECT_EQ(std::filesystem::file_size(file), 1000u);
    struct rlimit after {};
    ::getrlimit(RLIMIT_FSIZE, &after);
    EXPECT_EQ(after.rlim_cur, before.rlim_cur);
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
