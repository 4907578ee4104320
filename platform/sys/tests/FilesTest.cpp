#include "sys/Errors.h"
#include "sys/Files.h"
#include "sys/FilesInUse.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/Sandbox.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

class FilesTest : public ::testing::Test {
protected:
    std::string dir = SandboxFolder();
    std::string path(const std::string& name) const { return dir + "/" + name; }
};

TEST_F(FilesTest, DeleteFileRemovesFilesButNeverFolders) {
    WriteTextFile(path("file"), "x");
    std::filesystem::create_directory(path("folder"));

    EXPECT_TRUE(DeleteFile(path("file")));
    EXPECT_FALSE(PathExists(path("file")));

    EXPECT_FALSE(DeleteFile(path("folder")));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(PathExists(path("folder")));

    EXPECT_FALSE(DeleteFile(path("file")));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// The platform keeps a file its owner may not write, and deletes a link, not what it names.
TEST_F(FilesTest, DeleteFileKeepsReadOnlyFilesAndDeletesLinksThemselves) {
    WriteTextFile(path("read-only"), "keep");
    std::filesystem::permissions(path("read-only"), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::others_read);
    EXPECT_FALSE(DeleteFile(path("read-only")));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadTextFile(path("read-only")), "keep");

    std::filesystem::create_symlink(path("read-only"), path("link"));
    EXPECT_TRUE(DeleteFile(path("link"))) << "a link is always writable";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path("link"))));
    EXPECT_EQ(ReadTextFile(path("read-only")), "keep");
}

// A child that holds `file` open (`open`) or runs it as its program (`run`), until killed.
class Holder {
public:
    enum Hold { Open, Run };
    Holder(const std::string& file, Hold hold) : m_pid(::fork()) {
        if (m_pid == 0) {
            if (hold == Open) {
                const int fd = ::open(file.c_str(), O_RDONLY);
                ::dup2(fd, 5);
                ::execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
            } else {
                ::execl(file.c_str(), "sleep", "60", static_cast<char*>(nullptr));
            }
            ::_exit(127);
        }
        // Holding means the child has opened or mapped it: wait until /proc shows that.
        struct stat info {};
        ::stat(file.c_str(), &info);
        for (int i = 0; i < 200 && !FilesInUse::Read().Contains(info.st_dev, info.st_ino); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~Holder() { End(); }
    void End() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid;
};

TEST_F(FilesTest, FileThatAnotherProcessHoldsOpenOrRunsIsInUse) {
    WriteTextFile(path("open"), "x");
    std::filesystem::copy_file("/bin/sleep", path("program"));
    for (const auto& [file, hold] :
         {std::pair{path("open"), Holder::Open}, std::pair{path("program"), Holder::Run}}) {
        Holder holder(file, hold);
        EXPECT_FALSE(DeleteFile(file)) << file;
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION) << file;
        EXPECT_TRUE(PathExists(file));
        holder.End();
        EXPECT_TRUE(DeleteFile(file)) << file << ": " << GetLastErrorText();
    }
}

TEST_F(FilesTest, DeleteFileAtJudgesByTheFilesInUseItIsGiven) {
    WriteTextFile(path("file"), "x");
    const int folder = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    {
        Holder holder(path("file"), Holder::Open);
        const FilesInUse whileHeld = FilesInUse::Read();
        holder.End();
        EXPECT_FALSE(DeleteFileAt(folder, "file", whileHeld));
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
    EXPECT_TRUE(DeleteFileAt(folder, "file", FilesInUse::Read()));
    EXPECT_FALSE(DeleteFileAt(folder, "file", FilesInUse::Read()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    ::close(folder);
}

TEST_F(FilesTest, RemoveDirectoryRemovesOnlyEmptyFolders) {
    std::filesystem::create_directories(path("full/inner"));
    std::filesystem::create_directory(path("empty"));
    WriteTextFile(path("file"), "x");

    EXPECT_FALSE(RemoveDirectory(path("full")));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_TRUE(PathExists(path("full/inner")));

    EXPECT_TRUE(RemoveDirectory(path("empty")));
    EXPECT_FALSE(PathExists(path("empty")));

    EXPECT_FALSE(RemoveDirectory(path("file")));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    EXPECT_TRUE(PathExists(path("file")));
}

TEST_F(FilesTest, MoveFileNeverReplacesButMoveFileExMayReplaceAFile) {
    WriteTextFile(path("from"), "new");
    WriteTextFile(path("to"), "old");

    EXPECT_FALSE(MoveFile(path("from"), path("to")));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(ReadTextFile(path("from")), "new");
    EXPECT_EQ(ReadTextFile(path("to")), "old");

    EXPECT_TRUE(MoveFileEx(path("from"), path("to").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadTextFile(path("to")), "new");
    EXPECT_FALSE(PathExists(path("from")));

    // A folder moves with its content (the uninstaller's rename check relies on this).
    std::filesystem::create_directories(path("folder/inner"));
    EXPECT_TRUE(MoveFile(path("folder"), path("folder_2")));
    EXPECT_TRUE(PathExists(path("folder_2/inner")));

    EXPECT_FALSE(MoveFile(path("missing"), path("anywhere")));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FilesTest, CopyFileHonoursTheOverwriteFlagAndKeepsTheMode) {
    WriteTextFile(path("program"), "#!/bin/sh\n");
    ::chmod(path("program").c_str(), 0755);
    WriteTextFile(path("target"), "old");

    EXPECT_FALSE(CopyFile(path("program"), path("target"), true));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(ReadTextFile(path("target")), "old");

    ASSERT_TRUE(CopyFile(path("program"), path("target"), false));
    EXPECT_EQ(ReadTextFile(path("target")), "#!/bin/sh\n");
    struct stat info {};
    ASSERT_EQ(::stat(path("target").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755U) << "a copied program must still start";

    std::filesystem::create_directory(path("folder"));
    EXPECT_FALSE(CopyFile(path("folder"), path("folder-copy"), false));
    EXPECT_FALSE(CopyFile(path("program"), path("folder"), false));
    EXPECT_FALSE(CopyFile(path("missing"), path("x"), false));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(CopyFile(path("program"), path("no-folder/x"), false));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // A failed copy leaves no half-written or temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 3);
}

TEST_F(FilesTest, ShortPathNameIsThePathItselfWhenItFits) {
    const std::string file = path("long name.txt");
    WriteTextFile(file, "x");
    const auto length = static_cast<DWORD>(file.size());
    char buffer[300] = {};

    EXPECT_EQ(GetShortPathName(file, buffer, length + 1), length);
    EXPECT_EQ(std::string(buffer), file);

    EXPECT_EQ(GetShortPathName(file, buffer, length), length + 1) << "no room for the NUL: the size it needs";
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    EXPECT_EQ(GetShortPathName(path("missing"), buffer, sizeof buffer), 0U);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FilesTest, TempPathEndsInASeparatorAndReportsTheSizeItNeeds) {
    ::setenv("TMPDIR", dir.c_str(), 1);
    const std::string expected = dir + "/";
    char buffer[300] = {};
    EXPECT_EQ(GetTempPath(sizeof buffer, buffer), expected.size());
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(GetTempPath(4, buffer), expected.size() + 1);
    ::unsetenv("TMPDIR");
    EXPECT_EQ(TempFolder(), "/tmp/");
}

TEST_F(FilesTest, WindowsDirectoryComesFromTheSettingAndIsCreated) {
    const std::string windows = path("windows");
    ::setenv("PAV_WINDOWS_DIR", (windows + "/").c_str(), 1);
    char buffer[300] = {};
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), windows.size());
    EXPECT_EQ(std::string(buffer), windows);
    EXPECT_TRUE(std::filesystem::is_directory(windows));
    EXPECT_EQ(GetWindowsDirectory(buffer, 3), windows.size() + 1);
}

TEST_F(FilesTest, ProgramPathIsTheRunningExecutable) {
    EXPECT_EQ(ProgramPath(), std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(ProgramFolder(), std::filesystem::path(ProgramPath()).parent_path().string());
    char buffer[4096] = {};
    EXPECT_EQ(GetModuleFileName(nullptr, buffer, sizeof buffer), ProgramPath().size());
    EXPECT_EQ(std::string(buffer), ProgramPath());
    EXPECT_EQ(GetModuleFileName(nullptr, buffer, 2), 0U);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

// A copy of the probe program at `path`, runnable.
void CopyProbe(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(BinPath("pavsys_program_path_probe"), path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// Paths as the program's own first call reads them: one longer than a first guess at a buffer,
// one whose name ends as the kernel marks a deleted program, and a program deleted before it asks,
// which has no path (any file found at its old path is not the program).
TEST_F(FilesTest, ProgramPathIsReadWholeAndNeverNamesADeletedProgram) {
    const std::string deep = path(std::string(200, 'd') + "/" + std::string(200, 'e') + "/probe");
    const std::string marked = path("probe (deleted)");
    for (const std::string& program : {deep, marked}) {
        CopyProbe(program);
        const ProgramOutputs run = RunToEnd(program, {});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, "[" + program + "]\n");
    }

    const std::string doomed = path("doomed");
    CopyProbe(doomed);
    ChildProcess probe(doomed, {doomed});
    ASSERT_EQ(::unlink(doomed.c_str()), 0);
    std::string line;
    ASSERT_TRUE(probe.readLine(&line));
    EXPECT_EQ(line, "[]");
    EXPECT_EQ(probe.wait(), 0);
}

}  // namespace
