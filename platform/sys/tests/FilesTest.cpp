#include "testsupport/Sandbox.h"
#include "sys/Errors.h"
#include "sys/Files.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    struct stat info{};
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

    EXPECT_EQ(GetShortPathName(file, buffer, length), 0U) << "no room for the NUL";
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

}  // namespace
