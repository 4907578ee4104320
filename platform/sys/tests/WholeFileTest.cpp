// The whole-file reader: bytes as they are, and no answer for what is not a readable file; the
// file-start reader: exactly the first bytes, or no answer.
#include "sys/WholeFile.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WholeFile, ReadsEveryByteAsItIs) {
    const std::string folder = SandboxFolder();
    const std::string bytes("line one\r\nline\0two\n\xff", 20);
    WriteTextFile(folder + "/data.bin", bytes);
    WriteTextFile(folder + "/empty", "");
    EXPECT_EQ(ReadWholeFile(folder + "/data.bin"), bytes);
    EXPECT_EQ(ReadWholeFile(folder + "/empty"), "");
}

// A file of /proc says its size is 0; a large file needs more than one read.
TEST(WholeFile, ReadsFilesWhoseSizeIsNotWhatTheyHold) {
    const auto status = ReadWholeFile("/proc/self/status");
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(status->find("Name:"), std::string::npos);
    EXPECT_EQ(status->back(), '\n');

    const std::string folder = SandboxFolder();
    std::string large;
    for (int i = 0; large.size() < 300000; ++i) {
        large += std::to_string(i) + '\n';
    }
    WriteTextFile(folder + "/large", large);
    EXPECT_EQ(ReadWholeFile(folder + "/large"), large);
}

TEST(WholeFile, GivesNothingForWhatIsNotAReadableFile) {
    const std::string folder = SandboxFolder();
    EXPECT_EQ(ReadWholeFile(folder + "/missing"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(folder), std::nullopt);
    EXPECT_EQ(ReadWholeFile(""), std::nullopt);
}

TEST(FileStart, FillsTheBufferOnlyFromAFileLongEnough) {
    const std::string folder = SandboxFolder();
    WriteTextFile(folder + "/header", std::string("SQLite format 3\0rest", 20));
    WriteTextFile(folder + "/short", "SQLite");
    char buffer[16] = {};
    ASSERT_TRUE(ReadFileStart(folder + "/header", buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("SQLite format 3\0", 16));
    EXPECT_FALSE(ReadFileStart(folder + "/short", buffer, sizeof buffer));
    EXPECT_FALSE(ReadFileStart(folder + "/missing", buffer, sizeof buffer));
    EXPECT_FALSE(ReadFileStart(folder, buffer, sizeof buffer));
}

}  // namespace
