#include "uninstall/OwnPath.h"
#include "uninstall/Relocation.h"
#include "uninstall/RestartDelete.h"
#include "uninstall/TempCopy.h"

#include "sys/DeleteAtRestart.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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

// The copy goes into a fresh folder of its own: what anyone put in the temporary folder, under
// the copy's own name or as a link, is neither used nor touched.
TEST(TempCopy, GoesIntoAPrivateFolderLeavingPlantedNamesAlone) {
    ScratchFolder folder;
    const std::string dir = folder.path().string();
    const std::string victim = folder.Write("victim", "precious");
    folder.Write("~qz100.EXE", "someone else's");
    fs::create_symlink(victim, TempCopyCandidate(dir, 101));
    fs::create_symlink(folder / "nowhere", dir + "/pavuninstall.XXXXXX");

    std::string failure;
    std::optional<TempCopyName> copy = MakeTempCopyName(dir, 100, failure);
    ASSERT_TRUE(copy) << failure;
    EXPECT_EQ(fs::path(copy->folder).parent_path(), folder.path());
    EXPECT_TRUE(fs::path(copy->folder).filename().string().starts_with("pavuninstall."));
    EXPECT_EQ(copy->path, copy->folder + "/~qz100.EXE");
    EXPECT_EQ(ReadTextFile(victim), "precious");
    EXPECT_EQ(ReadTextFile(folder / "~qz100.EXE"), "someone else's");
    EXPECT_FALSE(fs::exists(folder / "nowhere")) << "a dangling link is not followed to create its target";

    struct stat info {};
    ASSERT_EQ(::lstat(copy->folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_EQ(::lstat(copy->path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    const std::string source = folder.Write("source", std::string("exe\0bytes", 9));
    ASSERT_TRUE(WriteTempCopy(source, *copy, failure)) << failure;
    EXPECT_FALSE(copy->file) << "the copy is closed so that it can be started";
    EXPECT_EQ(ReadTextFile(copy->path), std::string("exe\0bytes", 9));
    RemoveTempCopy(*copy);
    EXPECT_FALSE(fs::exists(copy->folder));
}

// Another user fills a shared temporary folder (sticky, as /tmp) with thousands of the names a
// copy could take, from the same tick count on: the copy is made all the same.
TEST(TempCopy, NamesTakenByAnotherUserDoNotStopIt) {
    ScratchFolder folder;
    const std::string dir = folder.path().string();
    fs::permissions(folder.path(), fs::perms::all | fs::perms::sticky_bit);
    constexpr DWORD First = 0xFFFFFF00u;
    constexpr int Taken = 3000;
    const pid_t child = ::fork();
    if (child == 0) {
        bool made = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        for (int n = 0; made && n < Taken; ++n) {
            made = ::close(::open(TempCopyCandidate(dir, First + static_cast<DWORD>(n)).c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL, 0644)) == 0;
        }
        ::_exit(made ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user could not make its names";

    EXPECT_EQ(TempCopyParent(dir, ""), dir) << "a sticky shared folder is fine to make a private one in";
    std::string failure;
    std::optional<TempCopyName> copy = MakeTempCopyName(dir, First, failure);
    ASSERT_TRUE(copy) << failure;
    EXPECT_EQ(fs::path(copy->path).filename(), "~qz-256.EXE");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), Taken + 1);
    RemoveTempCopy(*copy);
}

// The temporary folder when only the caller and root can change it and programs may run from
// it, else the runtime folder on the same terms.
TEST(TempCopy, ParentIsTheTemporaryFolderOnlyWhereThatIsSafe) {
    ScratchFolder folder;
    const auto make = [&folder](const std::string& name, fs::perms perms, uid_t owner = 0) {
        const std::string path = folder / name;
        fs::create_directory(path);
        fs::permissions(path, perms);
        EXPECT_EQ(::chown(path.c_str(), owner, owner), 0);
        return path;
    };
    const std::string runtime = make("runtime", fs::perms::owner_all);
    const std::string open = make("open", fs::perms::all);
    const struct {
        std::string temp;
        std::string runtime;
        std::string expected;
    } cases[] = {
        {make("private", fs::perms::owner_all), runtime, folder / "private"},
        {make("sticky", fs::perms::all | fs::perms::sticky_bit), runtime, folder / "sticky"},
        {folder / "sticky/", runtime, folder / "sticky"},
        {open, runtime, runtime},
        {make("group", fs::perms::owner_all | fs::perms::group_all), runtime, runtime},
        {make("others", fs::perms::owner_all, 65534), runtime, runtime},
        {make("open/inside", fs::perms::owner_all), runtime, runtime},
        {"relative", runtime, runtime},
        {folder / "missing", runtime, runtime},
        {open, open, ""},
        {open, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TempCopyParent(c.temp, c.runtime), c.expected) << c.temp << " / " << c.runtime;
    }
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
    EXPECT_EQ(fs::path(result.copyPath).parent_path().parent_path(), temp.path());
    // Listed for deletion at the next start: the copy, then its folder.
    const std::string folder = fs::path(result.copyPath).parent_path().string();
    EXPECT_NE(ReadTextFile(TmpfilesFile()).find(TmpfilesRemovalLine(result.copyPath) + "\n" +
                                                 TmpfilesRemovalLine(folder) + "\n"),
              std::string::npos)
        << ReadTextFile(TmpfilesFile());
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
