// Folders made read-only or small hold for as long as their guard, and only for it.
#include "testsupport/MountedFolders.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

TEST(ReadOnlyFolder, RefusesNewFilesWhileItsGuardLivesAndKeepsThemReadable) {
    const std::string folder = SandboxFolder();
    const std::string kept = WriteFileInto(folder, "kept.txt", "kept");
    {
        ReadOnlyFolder readOnly(folder);
        if (!readOnly.made()) {
            GTEST_SKIP() << readOnly.why();
        }
        EXPECT_THROW(WriteTextFile(folder + "/new.txt", "x"), std::runtime_error);
        EXPECT_THROW(WriteTextFile(kept, "changed"), std::runtime_error);
        EXPECT_EQ(ReadTextFile(kept), "kept");
    }
    WriteTextFile(folder + "/new.txt", "x");
    EXPECT_EQ(ReadTextFile(folder + "/new.txt"), "x");
}

TEST(SmallFileSystem, FillsAtItsSizeAndGoesWithItsGuard) {
    const std::string folder = SandboxFolder() + "/small";
    const std::string big(2 * 1024 * 1024, 'x');
    {
        SmallFileSystem disk(folder, 1024 * 1024);
        if (!disk.made()) {
            GTEST_SKIP() << disk.why();
        }
        EXPECT_THROW(WriteTextFile(folder + "/big", big), std::runtime_error);
        std::filesystem::remove(folder + "/big");  // what part of it fitted
        WriteTextFile(folder + "/small", "fits");
        EXPECT_EQ(ReadTextFile(folder + "/small"), "fits");
    }
    EXPECT_FALSE(PathExists(folder + "/small")) << "the file was on the mounted file system";
    WriteTextFile(folder + "/big", big);
    EXPECT_EQ(ReadTextFile(folder + "/big").size(), big.size());
}

}  // namespace
