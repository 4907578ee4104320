#include "sys/DeleteAtRestart.h"
#include "sys/Errors.h"
#include "sys/Files.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

class DeleteAtRestartTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("PAV_TMPFILES_DIR", (dir + "/tmpfiles.d").c_str(), 1); }
    std::string dir = SandboxFolder();
};

struct LineCase {
    const char* path;
    const char* line;
};

class TmpfilesLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(TmpfilesLineTest, EscapesWhatTheBootServiceWouldReadOtherwise) {
    EXPECT_EQ(TmpfilesRemovalLine(GetParam().path), GetParam().line);
    if (*GetParam().line != '\0') {
        EXPECT_EQ(TmpfilesRemovalPath(GetParam().line), GetParam().path);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, TmpfilesLineTest,
                         ::testing::Values(LineCase{"/tmp/~qz1.EXE", R"(r! "/tmp/~qz1.EXE")"},
                                           LineCase{"/tmp/a b\tc", "r! \"/tmp/a b\tc\""},
                                           LineCase{"/tmp/100%d", R"(r! "/tmp/100%%d")"},
                                           LineCase{R"(/tmp/q"uote)", R"(r! "/tmp/q\"uote")"},
                                           LineCase{R"(/tmp/back\slash)", R"(r! "/tmp/back\\\\slash")"},
                                           LineCase{"/tmp/*?[x]{y}", R"(r! "/tmp/\\*\\?\\[x\\]\\{y\\}")"},
                                           LineCase{"/tmp/line\nbreak", ""}));

TEST_F(DeleteAtRestartTest, KeepsEveryLineAlreadyThereAndAddsEachPathOnce) {
    std::filesystem::create_directories(TmpfilesFolder());
    const std::string existing = "# another program's entry\nr! /var/tmp/other-program.tmp";
    WriteTextFile(TmpfilesFile(), existing);
    WriteTextFile(dir + "/first file", "x");
    WriteTextFile(dir + "/second%file", "x");

    ASSERT_TRUE(ScheduleBootRemoval(dir + "/first file"));
    ASSERT_TRUE(ScheduleBootRemoval(dir + "/second%file"));
    ASSERT_TRUE(ScheduleBootRemoval(dir + "/first file"));

    EXPECT_EQ(ReadTextFile(TmpfilesFile()), existing + "\n" + TmpfilesRemovalLine(dir + "/first file") +
                                                "\n" + TmpfilesRemovalLine(dir + "/second%file") + "\n");
    // Nothing but the platform's file is left in the folder (no temporary file).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(TmpfilesFolder()), {}), 1);
}

// Every run lists its own copy; the lines of copies already gone are dropped then, while lines
// of another form and of files still there stay.
TEST_F(DeleteAtRestartTest, AddingDropsTheLinesOfFilesAlreadyGone) {
    std::filesystem::create_directories(TmpfilesFolder());
    const std::string foreign =
        "r! /var/tmp/gone-but-not-ours\nr! \"%t/gone-specifier\"\nr! \"/gone/lone*glob\"";
    WriteTextFile(TmpfilesFile(), foreign + "\n");
    const std::string kept = dir + "/still here";
    WriteTextFile(kept, "x");
    ASSERT_TRUE(ScheduleBootRemoval(dir + "/gone one"));
    ASSERT_TRUE(ScheduleBootRemoval(kept));
    ASSERT_TRUE(ScheduleBootRemoval(dir + "/gone 100%"));
    WriteTextFile(dir + "/new", "x");
    ASSERT_TRUE(ScheduleBootRemoval(dir + "/new"));
    EXPECT_EQ(ReadTextFile(TmpfilesFile()),
              foreign + "\n" + TmpfilesRemovalLine(kept) + "\n" + TmpfilesRemovalLine(dir + "/new") + "\n");
}

// Lines that ran at a start (their files are gone) go with the next write, and the file goes
// with its last line.
TEST_F(DeleteAtRestartTest, TheFileGoesWithTheLastLineThatRan) {
    const std::string copy = dir + "/pavuninstall.abc/~qz5.EXE";
    std::filesystem::create_directories(dir + "/pavuninstall.abc");
    WriteTextFile(copy, "x");
    ASSERT_TRUE(ScheduleBootRemoval(copy));
    ASSERT_TRUE(ScheduleBootRemoval(dir + "/pavuninstall.abc"));
    EXPECT_EQ(ReadTextFile(TmpfilesFile()), "r! \"" + copy + "\"\nr! \"" + dir + "/pavuninstall.abc\"\n");

    std::filesystem::remove_all(dir + "/pavuninstall.abc");  // as the boot service does
    ASSERT_TRUE(ScheduleBootRemoval(dir + "/never there"));
    EXPECT_FALSE(std::filesystem::exists(TmpfilesFile()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(TmpfilesFolder()), {}), 0);
}

TEST_F(DeleteAtRestartTest, RelativePathsAreRecordedAbsoluteAndBadPathsRefused) {
    ASSERT_EQ(::chdir(dir.c_str()), 0);
    WriteTextFile(dir + "/file", "x");
    ASSERT_TRUE(ScheduleBootRemoval("sub/../file"));
    EXPECT_EQ(ReadTextFile(TmpfilesFile()), TmpfilesRemovalLine(dir + "/file") + "\n");

    EXPECT_FALSE(ScheduleBootRemoval(dir + "/line\nbreak"));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(MoveFileEx(dir + "/file", nullptr, 0)) << "no destination needs the delay flag";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(ReadTextFile(TmpfilesFile()), TmpfilesRemovalLine(dir + "/file") + "\n");
}

TEST_F(DeleteAtRestartTest, ProcessesSchedulingAtOnceLoseNoLine) {
    constexpr int Writers = 8;
    constexpr int PathsEach = 40;
    std::vector<pid_t> children;
    for (int writer = 0; writer < Writers; ++writer) {
        const pid_t child = ::fork();
        if (child == 0) {
            bool ok = true;
            for (int i = 0; i < PathsEach; ++i) {
                const std::string file = dir + "/w" + std::to_string(writer) + "-" + std::to_string(i);
                WriteTextFile(file, "x");  // a listed file that is gone would be dropped again
                ok = ScheduleBootRemoval(file) && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string text = ReadTextFile(TmpfilesFile());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), Writers * PathsEach);
    for (int writer = 0; writer < Writers; ++writer) {
        for (int i = 0; i < PathsEach; ++i) {
            const std::string line =
                TmpfilesRemovalLine(dir + "/w" + std::to_string(writer) + "-" + std::to_string(i));
            EXPECT_NE(text.find(line + "\n"), std::string::npos) << line;
        }
    }
}

int RunBootRemoval(const std::string& file) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::execlp("systemd-tmpfiles", "systemd-tmpfiles", "--boot", "--remove", file.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveSystemdTmpfiles() {
    return std::system("systemd-tmpfiles --version > /dev/null 2>&1") == 0;
}

TEST_F(DeleteAtRestartTest, TheBootServiceRemovesExactlyTheScheduledFiles) {
    if (!HaveSystemdTmpfiles()) {
        GTEST_SKIP() << "systemd-tmpfiles is not installed, so the boot-time removal cannot be run";
    }
    const std::vector<std::string> doomed = {"~qz-12.EXE", "with blank",    "100%d",     "st*r",  "[x]",
                                             "{a,b}",      R"(back\slash)", R"(q"uote)", "folder"};
    // Names that a wrongly escaped line would match as a glob or a specifier.
    const std::vector<std::string> kept = {"stXr", "x", "a", "100", "back", "keep.txt"};
    for (const auto& name : doomed) {
        if (name == "folder") {
            std::filesystem::create_directory(dir + "/" + name);
        } else {
            WriteTextFile(dir + "/" + name, "x");
        }
        ASSERT_TRUE(MoveFileEx(dir + "/" + name, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) << GetLastErrorText();
    }
    for (const auto& name : kept) {
        WriteTextFile(dir + "/" + name, "x");
    }

    ASSERT_EQ(RunBootRemoval(TmpfilesFile()), 0);

    for (const auto& name : doomed) {
        EXPECT_FALSE(PathExists(dir + "/" + name)) << name;
    }
    for (const auto& name : kept) {
        EXPECT_TRUE(PathExists(dir + "/" + name)) << name;
    }
}

}  // namespace
