/*
 * Tests the description that an uninstaller carries behind its executable bytes: lines of text,
 * then a trailer made of a marker and a 14-byte size field. One table feeds hand-built files to
 * the reader, and a second passes bad lines to both the checker and the writer. The round trip
 * ties the two sides together by reading back what the writer produced. Each test works in a
 * scratch folder of its own.
 */
#include "uninstall/UninstallDescription.h"

#include "testsupport/Sandbox.h"
#include "uninstall/DescriptionCheck.h"
#include "uninstdesc/DescriptionWriter.h"

#include <gtest/gtest.h>
#include <climits>
#include <filesystem>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// Holds line ends on purpose: if reading starts inside the executable, its bytes turn into visible
// extra lines.
const std::string Executable =
    "\x7f"
    "ELF\r\n program bytes \r with line ends\n";
const std::string Crlf = "Prog\r\n/opt/a\r\n/opt/b\r\n/opt/a/x\r\n";
const Lines FourLines = {"Prog", "/opt/a", "/opt/b", "/opt/a/x"};
const std::string Marker(DescriptionMarker);

// Fills the field with blanks on the right, so "38" is followed by 12 of them. More than 14 digits
// would wrap the unsigned subtraction and make the string constructor throw.
std::string LeftAligned(const std::string& digits) {
    return digits + std::string(14 - digits.size(), ' ');
}
std::string Padded(const std::string& digits, char pad) {
    return std::string(14 - digits.size(), pad) + digits;
}
std::string Offset(std::size_t n) {
    return LeftAligned(std::to_string(n));
}
// The executable is 38 bytes long, so the text starts at offset 38. This must stay below
// Executable and above the table, because globals in one file are initialised in the order they
// are written.
const std::string N = std::to_string(Executable.size());

// One file layout and the lines the reader must return for it; an empty expected list still goes
// with a successful read.
struct ReaderCase {
    const char* name;
    std::string text;  // what follows the executable
    std::string marker;
    std::string sizeField;  // exactly 14 bytes
    Lines expected;
};

// A carriage return ends a line, while line feeds and NULs are dropped, so "AB\nC\r" reads as
// "ABC". The s suffix keeps the text after the embedded NUL. With the 32-byte Crlf text the
// trailer starts at offset 70 and the file ends at 102, the two limits tried by SizeAtTrailer and
// SizeAtEnd. A field without digits counts as 0, so reading starts at the executable's first byte
// and its last piece runs into the "A".
const ReaderCase ReaderCases[] = {
    {"CrLfLineEnds", Crlf, Marker, LeftAligned(N), FourLines},
    {"CrLineEnds", "Prog\r/opt/a\r/opt/b\r/opt/a/x\r", Marker, LeftAligned(N), FourLines},
    {"StrayLineFeedAndNulDropped",
     "P\nr\0og\r/opt/a\r/opt/b\rAB\nC\r"s,
     Marker,
     LeftAligned(N),
     {"Prog", "/opt/a", "/opt/b", "ABC"}},
    {"BlanksAndEmptyLinesKept", " Prog \r\r/b\r", Marker, LeftAligned(N), {" Prog ", "", "/b"}},
    {"MissingLastLineEndLosesLine", "Prog\r\n/opt/a\r\n/opt/b", Marker, LeftAligned(N), {"Prog", "/opt/a"}},
    {"BytesBeforeMarkerDiscarded", Crlf + "junk", Marker, LeftAligned(N), FourLines},
    {"SizeRightAlignedWithBlanks", Crlf, Marker, Padded(N, ' '), FourLines},
    {"SizeRightAlignedWithZeros", Crlf, Marker, Padded(N, '0'), FourLines},
    {"SizeFollowedByOtherBytes", Crlf, Marker, N + "x" + std::string(13 - N.size(), '9'), FourLines},
    {"MarkerInOtherCase", Crlf, "zovevazaradorevedo", LeftAligned(N), {}},
    {"MarkerOneByteOff", Crlf, "ZOVEVAZARADOREVEDX", LeftAligned(N), {}},
    {"SizeAtTrailer", Crlf, Marker, Offset(Executable.size() + Crlf.size()), {}},
    {"SizeAtEnd", Crlf, Marker, Offset(Executable.size() + Crlf.size() + 32), {}},
    {"SizePastEnd", Crlf, Marker, LeftAligned("99999999999999"), {}},
    {"NegativeSize", Crlf, Marker, LeftAligned("-5"), {}},
    {"NoDigits",
     "A\rB\rC\r",
     Marker,
     LeftAligned(""),
     {"\x7f"
      "ELF",
      " program bytes ", " with line endsA", "B", "C"}},
};

class ReaderTable : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTable, ReadsTheLinesBeforeTheTrailer) {
    const ReaderCase& c = GetParam();
    // A field of another length would shift the marker away from its place before the last 14
    // bytes, and the case would then test something else.
    ASSERT_EQ(c.sizeField.size(), 14u);
    ScratchFolder folder;
    const std::string file = folder.Write("UNINSTALL.EXE", Executable + c.text + c.marker + c.sizeField);
    // Starts with old content to show that the reader replaces the list and does not append to it.
    Lines lines = {"left over from before"};
    EXPECT_TRUE(ReadUninstallDescription(file, lines));
    EXPECT_EQ(lines, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ReaderTable, ::testing::ValuesIn(ReaderCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(UninstallDescription, FileWithoutTrailerOrTooShortGivesNoLines) {
    ScratchFolder folder;
    Lines lines = {"stale"};
    // This file is longer than a trailer but has no marker. The next one has a marker but only 23
    // bytes, fewer than the 32 a trailer takes.
    EXPECT_TRUE(ReadUninstallDescription(folder.Write("plain", Executable + Executable), lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(ReadUninstallDescription(folder.Write("short", "Prog\r" + Marker), lines));
    EXPECT_TRUE(lines.empty());
}

TEST(UninstallDescription, MissingFileIsTheOnlyFalse) {
    ScratchFolder folder;
    Lines lines = {"stale"};
    // The list is emptied even on failure, so a caller never sees lines from an earlier read.
    EXPECT_FALSE(ReadUninstallDescription(folder / "absent", lines));
    EXPECT_TRUE(lines.empty());
}

TEST(UninstallDescription, SizeFieldConversionAsTheCLibraryDoes) {
    // Leading blanks and a plus sign are accepted, and the conversion stops at the first byte that
    // is not a digit. Text without a leading number gives 0, and a number too large is held at
    // LONG_MAX.
    EXPECT_EQ(ParseDescriptionSize("  \t+42abc"), 42);
    EXPECT_EQ(ParseDescriptionSize("-7"), -7);
    EXPECT_EQ(ParseDescriptionSize("  x12"), 0);
    EXPECT_EQ(ParseDescriptionSize("99999999999999999999999"), LONG_MAX);
}

// What uninstdesc writes is what the reader reads, whatever the paths hold.
TEST(UninstallDescription, WriterRoundTrip) {
    ScratchFolder folder;
    const std::string shipped = folder.Write("pavauninstall", Executable);
    const std::string output = folder / "quintor-uninstall";
    // Covers what could get lost on the way: outer blanks in the name, a trailing slash, a blank
    // inside a path and an empty file line. The output lists itself last, as the writer demands.
    const UninstallDescriptionText text{
        " Accessible Quintor ", "/opt/q/lib", "/opt/q/share/", {"/opt/q/lib/a b.so", "", output}};
    std::string failure;
    ASSERT_TRUE(WriteUninstaller(shipped, output, text, failure)) << failure;
    Lines lines;
    ASSERT_TRUE(ReadUninstallDescription(output, lines));
    Lines expected = {text.programName, text.firstBaseFolder, text.secondBaseFolder};
    expected.insert(expected.end(), text.files.begin(), text.files.end());
    EXPECT_EQ(lines, expected);
    // The description is only appended; the program in front of it must stay the same byte for
    // byte.
    EXPECT_EQ(ReadTextFile(output).substr(0, Executable.size()), Executable);

    const std::string again = folder / "again-uninstall";
    // The output of the first run serves as the input here.
    EXPECT_FALSE(WriteUninstaller(output, again, {"P", "/a", "/b", {again}}, failure))
        << "an uninstaller that already carries a description is refused";
    EXPECT_FALSE(fs::exists(again));
}

// Each way a description was seen to reach the user's own files, and its line as the writer
// names it.
struct BadLines {
    const char* name;
    Lines lines;
    const char* namedLine;  // what the writer's message names
};

const BadLines BadLineCases[] = {
    {"RelativeEntries", {"P", "", "", "docs/report.txt", "settings.ini"}, "line 4 (\"docs/report.txt\")"},
    {"RelativeBase", {"P", "opt/p", "/opt/s", "/opt/p/x"}, "line 2 (\"opt/p\")"},
    {"DotDotEntry", {"P", "/p", "/s", "/p/../outside/sub/x.txt"}, "line 4"},
    {"DotEntry", {"P", "/p", "/s", "/p/./x"}, "line 4"},
    {"EmptyComponent", {"P", "/p", "/s", "/p//x"}, "line 4"},
    {"DotDotBase", {"P", "/p/..", "/s", "/p/x"}, "line 2"},
    {"RootFolderEntry", {"P", "/p", "/s", "/"}, "line 4 (\"/\")"},
    {"DotDotFolderEntry", {"P", "/p", "/s", "/p/../"}, "line 4"},
    {"RootFirstBase", {"P", "/", "/s", "/p/x"}, "line 2 (\"/\")"},
    {"RootSecondBase", {"P", "/p", "/", "/p/x"}, "line 3 (\"/\")"},
    {"ControlBytesInName",
     {"\x7f"
      "ELF\x02\x01",
      "/p", "/s", "/p/x"},
     "line 1"},
    {"TabInEntry", {"P", "/p", "/s", "/p/a\tb"}, "line 4"},
    {"BlankEntry", {"P", "/p", "/s", "   "}, "line 4"},
    {"TooFewLines", {"P", "/p"}, "line 3"},
};

// Lets GoogleTest show the case name in its messages instead of the raw bytes of the struct.
void PrintTo(const BadLines& c, std::ostream* out) {
    *out << c.name;
}

class BadDescription : public ::testing::TestWithParam<BadLines> {};

TEST_P(BadDescription, IsRejectedAndRefusedByTheWriter) {
    const BadLines& c = GetParam();
    const std::optional<DescriptionProblem> problem = FindDescriptionProblem(c.lines);
    ASSERT_TRUE(problem);

    EXPECT_EQ("line " + std::to_string(problem->line + 1), std::string(c.namedLine).substr(0, 6));
    if (c.lines.size() < 3) {
        return;  // the writer always writes the three header lines
    }
    ScratchFolder folder;
    const std::string shipped = folder.Write("pavauninstall", Executable);
    const std::string output = folder / "x-uninstall";
    Lines files(c.lines.begin() + 3, c.lines.end());
    // With the output listed last, as required, the bad line is what remains for the writer to
    // object to. The message check below confirms that it was the reason.
    files.push_back(output);
    std::string failure;
    EXPECT_FALSE(WriteUninstaller(shipped, output, {c.lines[0], c.lines[1], c.lines[2], files}, failure));
    EXPECT_NE(failure.find(c.namedLine), std::string::npos) << failure;
    EXPECT_FALSE(fs::exists(output));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadDescription, ::testing::ValuesIn(BadLineCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(UninstallDescription, SoundDescriptionsPass) {
    // The name and both base folders are enough; a description may list no files at all.
    EXPECT_FALSE(FindDescriptionProblem({"P", "/p", "/s"}));
    EXPECT_FALSE(FindDescriptionProblem({" P ", "", "/s/", "/s/a b", "", "/s/..x", "/p/x.y/z", "/p/bin/"}))
        << "empty base and file lines name nothing; dots inside a name are a name; a folder may be listed";
}

// The size field is read as the layout says, so a wrong one makes the executable's bytes into
// lines; those are never text.
TEST(UninstallDescription, SizeZeroGivesLinesThatAreNotText) {
    ScratchFolder folder;
    // A size of 0 makes reading start at the executable's first byte, so the first line becomes
    // 0x7f followed by "ELF", and that control byte is what the checker rejects.
    const std::string file = folder.Write("UNINSTALL.EXE", Executable + Crlf + Marker + Padded("0", ' '));
    Lines lines;
    ASSERT_TRUE(ReadUninstallDescription(file, lines));
    // Rules out a rejection merely for having too few lines.
    ASSERT_GE(lines.size(), 3u);
    const std::optional<DescriptionProblem> problem = FindDescriptionProblem(lines);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->line, 0u);
}

// The writer refuses an output that would not relocate or that a failed run would delete.
TEST(UninstallDescription, WriterRefusesAnOutputItCannotKeep) {
    ScratchFolder folder;
    const std::string shipped = folder.Write("pavauninstall", Executable);
    const std::string remove = folder / "remove";
    const std::string output = folder / "quintor-uninstall";
    std::string failure;
    // The list is in order here, ending with the output itself, so only the file name is at fault:
    // it lacks "uninstall".
    EXPECT_FALSE(WriteUninstaller(shipped, remove, {"P", "/p", "/s", {remove}}, failure));
    EXPECT_NE(failure.find("uninstall"), std::string::npos) << failure;
    // Here the name is right but the output comes before another file. The call after the next
    // check leaves it out of the list altogether.
    EXPECT_FALSE(WriteUninstaller(shipped, output, {"P", "/p", "/s", {output, "/p/x"}}, failure));
    EXPECT_NE(failure.find("last"), std::string::npos) << failure;
    EXPECT_FALSE(WriteUninstaller(shipped, output, {"P", "/p", "/s", {}}, failure));
    // A refusal must leave no file behind under either name.
    EXPECT_FALSE(fs::exists(remove));
    EXPECT_FALSE(fs::exists(output));
}

}  // namespace
