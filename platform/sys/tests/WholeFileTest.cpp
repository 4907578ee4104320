// The whole-file reader: bytes as they are, and no answer for what is not a readable file.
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

TEST(WholeFile, GivesNothingForWhatIsNotAReadableFile) {
    const std::string folder = SandboxFolder();
    EXPECT_EQ(ReadWholeFile(folder + "/missing"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(folder), std::nullopt);
    EXPECT_EQ(ReadWholeFile(""), std::nullopt);
}

}  // namespace
