#include "uninstall/OwnPath.h"
#include "uninstall/Relocation.h"
#include "uninstall/RestartDelete.h"
#include "uninstall/TempCopy.h"

#include "sys/DeleteAtRestart.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct NameCase {
    const char* realPath;
    const char* ownPath;
    bool relocates;
};

const NameCase NameCases[] = {
    {"/opt/q/lib/quintor/quintor-uninstall", "/OPT/Q/LIB/QUINTOR/QUINTOR-UNINSTALL.EXE", true},
    {"/x/PavaUninstall.exe", "/X/PAVAUNINSTALL.EXE", true},
    {"/x/uninstall.Bin", "/X/UNINSTALL.EXE", true},
    {"/x/un.install/uninstall", "/X/UN.INSTALL/UNINSTALL.EXE", true},
    {"/x/uninstall.d/remove", "/X/UNINSTALL.D/REMOVE.EXE", false},
    {"/x/REMOVE.EXE", "/X/REMOVE.EXE", false},
    {"/x/my.uninstall", "/X/MY.EXE", false},
    {"/tmp/~qz-12.EXE", "/TMP/~QZ-12.EXE", false},
};

TEST(OwnPath, NameRuleLooksAtTheFileNameInAnyCase) {
    for (const NameCase& c : NameCases) {
        EXPECT_EQ(MakeOwnPath(c.realPath), c.ownPath) << c.realPath;
        EXPECT_EQ(IsInstalledUninstallerName(MakeOwnPath(c.realPath)), c.relocates) << c.realPath;
    }
}

TEST(TempCopy, CandidateNumberIsTheSignedTickCount) {
    EXPECT_EQ(TempCopyCandidate("/t", 41), "/t/~qz41.EXE");
    EXPECT_EQ(TempCopyCandidate("/t/", 0x80000000u), "/t/~qz-2147483648.EXE");
    EXPECT_EQ(TempCopyCandidate("/t/", 0xFFFFFFFFu), "/t/~qz-1.EXE");
}

TEST(TempCopy, TakenNamesAndPlantedLinksAreSkippedAndLeftAlone) {
    ScratchFolder folder;
    const std::string dir = folder.path().string();
    const std::string victim = folder.Write("victim", "precious");
    folder.Write("~qz100.EXE", "someone else's");
    fs::create_symlink(victim, TempCopyCandidate(dir, 101));
    fs::create_symlink(folder / "nowhere", TempCopyCandidate(dir, 102));

    std::string failure;
    std::optional<TempCopyName> copy = MakeTempCopyName(dir, 100, failure);
    ASSERT_TRUE(copy) << failure;
    EXPECT_EQ(copy->path, TempCopyCandidate(dir, 103));
    EXPECT_EQ(ReadTextFile(victim), "precious");
    EXPECT_EQ(fs::read_symlink(TempCopyCandidate(dir, 101)), victim);
    EXPECT_FALSE(fs::exists(folder / "nowhere")) << "a dangling link is not followed to create its target";
    EXPECT_EQ(ReadTextFile(folder / "~qz100.EXE"), "someone else's");

    struct stat info {};
    ASSERT_EQ(::lstat(copy->path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    const std::string source = folder.Write("source", std::string("exe\0bytes", 9));
    ASSERT_TRUE(WriteTempCopy(source, *copy, failure)) << failure;
    EXPECT_FALSE(copy->file) << "the copy is closed so that it can be started";
    EXPECT_EQ(ReadTextFile(copy->path), std::string("exe\0bytes", 9));
}

TEST(TempCopy, GivesUpAfterAThousandTakenNames) {
    ScratchFolder folder;
    const std::string dir = folder.path().string();
    for (DWORD n = 0; n < 1000; ++n) {
        folder.Write(fs::path(TempCopyCandidate(dir, 0xFFFFFF00u + n)).filename().string());
    }
    std::string failure;
    EXPECT_FALSE(MakeTempCopyName(dir, 0xFFFFFF00u, failure));
    EXPECT_NE(failure.find("1000"), std::string::npos) << failure;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1000);
}

TEST(TempCopy, UncreatableFolderIsReported) {
    ScratchFolder folder;
    std::string failure;
    EXPECT_FALSE(MakeTempCopyName(folder / "missing", 1, failure));
    EXPECT_NE(failure.find("missing"), std::string::npos) << failure;
}

class RelocationTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("TMPDIR", temp.path().c_str(), 1); }
    void TearDown() override { ::unsetenv("TMPDIR"); }

    std::size_t TempEntries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()));
    }

    ScratchFolder temp;
    ScratchFolder install;
};

// The copy runs in the root folder, with the environment this program had and nothing added.
TEST_F(RelocationTest, StartsAByteForByteCopyInTheRootFolder) {
    const std::string mark = install / "started";
    const std::string uninstaller = install.Write(
        "quintor-uninstall", "#!/bin/sh\n{ echo \"$0\"; pwd; echo \"${LD_LIBRARY_PATH-unset}\"; } > '" +
                                 mark + ".part'\nmv '" + mark + ".part' '" + mark + "'\n");
    const char* libraryPath = std::getenv("LD_LIBRARY_PATH");
    const std::string expectedLibraryPath = libraryPath ? libraryPath : "unset";
    const fs::path before = fs::current_path();
    fs::current_path(install.path());
    const RelocationResult result = RelocateUninstaller(uninstaller);
    fs::current_path(before);
    ASSERT_TRUE(result.started) << result.failure;
    EXPECT_EQ(fs::path(result.copyPath).parent_path(), temp.path());
    EXPECT_EQ(ReadTextFile(result.copyPath), ReadTextFile(uninstaller));
    for (int i = 0; i < 100 && !fs::exists(mark); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(ReadTextFile(mark), result.copyPath + "\n/\n" + expectedLibraryPath + "\n");
}

TEST_F(RelocationTest, CopyThatCannotStartIsReportedAndRemoved) {
    const std::string uninstaller = install.Write("quintor-uninstall", std::string("\x7f"
                                                                                   "ELF\0\0garbage",
                                                                                   12));
    const RelocationResult result = RelocateUninstaller(uninstaller);
    EXPECT_FALSE(result.started);
    EXPECT_NE(result.failure.find("Cannot start"), std::string::npos) << result.failure;
    EXPECT_EQ(TempEntries(), 0u);
}

TEST_F(RelocationTest, UnreadableSourceIsReportedAndLeavesNothing) {
    const RelocationResult result = RelocateUninstaller(install / "absent-uninstall");
    EXPECT_FALSE(result.started);
    EXPECT_NE(result.failure.find("absent-uninstall"), std::string::npos) << result.failure;
    EXPECT_EQ(TempEntries(), 0u);
}

class RestartDeleteTest : public ::testing::Test {
protected:
    void TearDown() override {
        ::unsetenv("PAV_WINDOWS_FAMILY");
        fs::remove(RenameListFile());
        fs::remove(TmpfilesFile());
    }
    ScratchFolder folder;
};

TEST_F(RestartDeleteTest, NtFamilyListsTheFileForBootRemoval) {
    ASSERT_TRUE(IsNtFamily());
    const std::string copy = folder.Write("~qz7.EXE");
    EXPECT_TRUE(ScheduleDeleteAtRestart(copy));
    EXPECT_NE(ReadTextFile(TmpfilesFile()).find(copy), std::string::npos);
    EXPECT_FALSE(fs::exists(RenameListFile()));
}

TEST_F(RestartDeleteTest, NinetyFiveFamilyAddsARenameLineKeepingOthers) {
    ::setenv("PAV_WINDOWS_FAMILY", "95", 1);
    ASSERT_FALSE(IsNtFamily());
    fs::create_directories(fs::path(RenameListFile()).parent_path());
    { std::ofstream(RenameListFile(), std::ios::binary) << "[Rename]\r\nNUL=/other/file"; }
    const std::string copy = folder.Write("~qz8.EXE");
    EXPECT_TRUE(ScheduleDeleteAtRestart(copy));
    EXPECT_EQ(ReadTextFile(RenameListFile()), "[Rename]\r\nNUL=/other/file\r\nNUL=" + copy);
}

// A temporary folder deeper than the usual 300-byte buffers is listed all the same.
TEST_F(RestartDeleteTest, LongPathsAreListedOnBothFamilies) {
    std::string deep = "deep";
    while (deep.size() < 320) {
        deep += "/folder-of-a-long-temporary-path";
    }
    const std::string copy = folder.Write(deep + "/~qz9.EXE");
    ASSERT_GT(copy.size(), 300u);
    EXPECT_TRUE(ScheduleDeleteAtRestart(copy));
    EXPECT_EQ(
        TmpfilesRemovalPath(ReadTextFile(TmpfilesFile()).substr(0, ReadTextFile(TmpfilesFile()).find('\n'))),
        copy);
    ::setenv("PAV_WINDOWS_FAMILY", "95", 1);
    EXPECT_TRUE(ScheduleDeleteAtRestart(copy));
    EXPECT_EQ(ReadTextFile(RenameListFile()), "\r\n[Rename]\r\nNUL=" + copy);
}

// The NT family's listing can fail too (here: the tmpfiles folder cannot be made), and says so.
TEST_F(RestartDeleteTest, FailedListingIsReported) {
    const std::string blocker = folder.Write("not-a-folder");
    const std::string saved = std::getenv("PAV_TMPFILES_DIR") ? std::getenv("PAV_TMPFILES_DIR") : "";
    ::setenv("PAV_TMPFILES_DIR", (blocker + "/tmpfiles.d").c_str(), 1);
    const std::string copy = folder.Write("~qz10.EXE");
    EXPECT_FALSE(ScheduleDeleteAtRestart(copy));
    ::setenv("PAV_TMPFILES_DIR", saved.c_str(), 1);
}

TEST_F(RestartDeleteTest, MissingFileSchedulesNothing) {
    EXPECT_FALSE(ScheduleDeleteAtRestart(folder / "absent"));
    EXPECT_EQ(ReadTextFile(TmpfilesFile()).find("absent"), std::string::npos);
}

}  // namespace
