// The sandbox helpers keep everything they make inside the sandbox and take it all away again:
// the uninstaller's tests delete files through them.
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// Sets PAV_TEST_SANDBOX for one scope.
class SandboxSetting {
public:
    explicit SandboxSetting(const std::string& value) : m_saved(std::getenv("PAV_TEST_SANDBOX")) {
        ::setenv("PAV_TEST_SANDBOX", value.c_str(), 1);
    }
    SandboxSetting(const SandboxSetting&) = delete;
    SandboxSetting& operator=(const SandboxSetting&) = delete;
    ~SandboxSetting() { ::setenv("PAV_TEST_SANDBOX", m_saved.c_str(), 1); }

private:
    std::string m_saved;
};

TEST(ScratchFolder, EachIsItsOwnRealFolderInsideTheSandboxAndGoesWithEverythingInIt) {
    const fs::path root = fs::canonical(SandboxRoot());
    fs::path kept;
    {
        ScratchFolder first;
        ScratchFolder second;
        EXPECT_NE(first.path(), second.path());
        EXPECT_EQ(first.path().parent_path(), root);
        EXPECT_EQ(first.path(), fs::canonical(first.path()));
        const std::string file = first.Write("a/b/c.txt", "text");
        EXPECT_EQ(file, first / "a/b/c.txt");
        EXPECT_EQ(ReadTextFile(file), "text");
        fs::permissions(first.path(), fs::perms::owner_write, fs::perm_options::remove);
        kept = first.path();
    }
    EXPECT_FALSE(PathExists(kept.string())) << "a folder whose owner took the write right away goes too";
}

// Through a link the sandbox's path is not the folder's real one; the scratch folder's is.
TEST(ScratchFolder, ItsPathHasNoLinkOnTheWayWhenTheSandboxIsReachedThroughOne) {
    const std::string real = SandboxFolder();
    const fs::path link = fs::path(real + "-link");
    fs::remove(link);
    fs::create_directory_symlink(real, link);
    SandboxSetting through(link.string());
    ScratchFolder folder;
    EXPECT_EQ(folder.path().parent_path(), fs::canonical(real));
    fs::remove(link);
}

TEST(WriteFileInto, RefusesWhatWouldLandOutsideItsFolder) {
    // Every path tried stays in this test's own folder, should the refusal ever fail.
    const std::string own = SandboxFolder();
    const std::string folder = own + "/inner";
    for (const std::string& outside : {own + "/absolute.txt", std::string("../outside.txt"),
                                       std::string("a/../../outside.txt"), std::string()}) {
        EXPECT_THROW(WriteFileInto(folder, outside, "x"), std::invalid_argument) << outside;
    }
    EXPECT_FALSE(PathExists(own + "/absolute.txt"));
    EXPECT_FALSE(PathExists(own + "/outside.txt"));
    EXPECT_EQ(ReadTextFile(WriteFileInto(folder, "a/..b/ok.txt", "y")), "y")
        << "a name that starts with dots";
}

TEST(SandboxRoot, ARelativeSettingIsRefused) {
    SandboxSetting relative("relative/sandbox");
    EXPECT_THROW(SandboxRoot(), std::runtime_error);
    EXPECT_THROW(ScratchFolder(), std::runtime_error);
}

TEST(SandboxFolder, IsEmptiedForEachRunOfTheTest) {
    const std::string first = SandboxFolder();
    WriteTextFile(first + "/left-behind", "x");
    EXPECT_EQ(SandboxFolder(), first);
    EXPECT_FALSE(PathExists(first + "/left-behind"));
}

}  // namespace
