#include "uninstall/IniFile.h"

#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <csignal>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct IniCase {
    const char* name;
    std::string before;
    std::string after;
};

const IniCase IniCases[] = {
    {"MissingSectionIsAppended", "[boot]\r\nshell=x\r\n", "[boot]\r\nshell=x\r\n\r\n[Rename]\r\nNUL=/tmp/a"},
    {"EmptyFileGetsSectionAndLine", "", "\r\n[Rename]\r\nNUL=/tmp/a"},
    {"LastSectionGetsLineAtTheEnd", "[Rename]\r\nNUL=/old", "[Rename]\r\nNUL=/old\r\nNUL=/tmp/a"},
    {"SectionBeforeAnotherGetsLineBeforeItsHeader", "[Rename]\r\nNUL=/old\r\n[Other]\r\nk=v\r\n",
     "[Rename]\r\nNUL=/old\r\n\r\nNUL=/tmp/a\r\n[Other]\r\nk=v\r\n"},
    {"SectionNameMatchesInAnyCase", "[rename]\r\nNUL=/old", "[rename]\r\nNUL=/old\r\nNUL=/tmp/a"},
};

class IniTable : public ::testing::TestWithParam<IniCase> {};

TEST_P(IniTable, AddsTheLineAndKeepsEveryOther) {
    ScratchFolder folder;
    const std::string file = folder.Write("WININIT.INI", GetParam().before);
    ASSERT_TRUE(AddIniEntry("Rename", "NUL", "/tmp/a", file));
    EXPECT_EQ(ReadTextFile(file), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Sections, IniTable, ::testing::ValuesIn(IniCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(IniFile, MissingFileIsCreated) {
    ScratchFolder folder;
    ASSERT_TRUE(AddIniEntry("Rename", "NUL", "/tmp/a", folder / "WININIT.INI"));
    EXPECT_EQ(ReadTextFile(folder / "WININIT.INI"), "\r\n[Rename]\r\nNUL=/tmp/a");
}

TEST(IniFile, ReadEndsAtFirstNul) {
    ScratchFolder folder;
    EXPECT_EQ(ReadIniFileText(folder.Write("f", std::string("ab\0cd", 5))), "ab");
    EXPECT_EQ(ReadIniFileText(folder / "absent"), "");
}

// Other programs' lines after a NUL byte stay, byte for byte, in both placements of the line.
TEST(IniFile, AddingKeepsEverythingAfterANul) {
    ScratchFolder folder;
    using namespace std::string_literals;
    const std::string endOfSection = "[Rename]\r\nNUL=/a\0junk\r\n[Other]\r\nkey=other program's\r\n"s;
    const std::string file = folder.Write("WININIT.INI", endOfSection);
    ASSERT_TRUE(AddIniEntry("Rename", "NUL", "/tmp/b", file));
    EXPECT_EQ(ReadTextFile(file),
              "[Rename]\r\nNUL=/a\0junk\r\n\r\nNUL=/tmp/b\r\n[Other]\r\nkey=other program's\r\n"s);

    const std::string noSection = "[Other]\r\n\0key=x\r\n"s;
    folder.Write("second.ini", noSection);
    ASSERT_TRUE(AddIniEntry("Rename", "NUL", "/tmp/c", folder / "second.ini"));
    EXPECT_EQ(ReadTextFile(folder / "second.ini"), noSection + "\r\n[Rename]\r\nNUL=/tmp/c");
}

// A rewrite that cannot finish (here: the file size limit stops the write half-way) leaves the
// old lines, other programs' included, and no stray file beside them.
TEST(IniFile, FailedRewriteKeepsTheOldContent) {
    ScratchFolder folder;
    const std::string old = "[Rename]\r\nNUL=/other/program";
    const std::string file = folder.Write("WININIT.INI", old);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool written = WriteWholeFile(old + "\r\nNUL=/tmp/a", file);
    ::setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadTextFile(file), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(IniFile, UnreadableExistingFileIsNotOverwritten) {
    ScratchFolder folder;
    const std::string file = folder / "WININIT.INI";
    fs::create_directory(file);  // exists, but cannot be read as a file
    EXPECT_FALSE(AddIniEntry("Rename", "NUL", "/tmp/a", file));
    EXPECT_TRUE(fs::is_directory(file));
}

}  // namespace
