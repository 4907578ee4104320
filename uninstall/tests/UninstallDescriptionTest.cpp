#include "uninstall/UninstallDescription.h"

#include "TestFolder.h"
#include "uninstdesc/DescriptionWriter.h"

#include <climits>
#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

using Lines = std::vector<std::string>;

const std::string Executable = "\x7f" "ELF\r\n program bytes \r with line ends\n";
const std::string Crlf = "Prog\r\n/opt/a\r\n/opt/b\r\n/opt/a/x\r\n";
const Lines FourLines = {"Prog", "/opt/a", "/opt/b", "/opt/a/x"};
const std::string Marker(DescriptionMarker);

std::string LeftAligned(const std::string& digits) { return digits + std::string(14 - digits.size(), ' '); }
std::string Padded(const std::string& digits, char pad) { return std::string(14 - digits.size(), pad) + digits; }
std::string Offset(std::size_t n) { return LeftAligned(std::to_string(n)); }
const std::string N = std::to_string(Executable.size());

struct ReaderCase {
    const char* name;
    std::string text;       // what follows the executable
    std::string marker;
    std::string sizeField;  // exactly 14 bytes
    Lines expected;
};

const ReaderCase ReaderCases[] = {
    {"CrLfLineEnds", Crlf, Marker, LeftAligned(N), FourLines},
    {"CrLineEnds", "Prog\r/opt/a\r/opt/b\r/opt/a/x\r", Marker, LeftAligned(N), FourLines},
    {"StrayLineFeedAndNulDropped", "P\nr\0og\r/opt/a\r/opt/b\rAB\nC\r"s, Marker, LeftAligned(N),
     {"Prog", "/opt/a", "/opt/b", "ABC"}},
    {"BlanksAndEmptyLinesKept", " Prog \r\r/b\r", Marker, LeftAligned(N), {" Prog ", "", "/b"}},
    {"MissingLastLineEndLosesLine", "Prog\r\n/opt/a\r\n/opt/b", Marker, LeftAligned(N),
     {"Prog", "/opt/a"}},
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
    {"NoDigits", "A\rB\rC\r", Marker, LeftAligned(""),
     {"\x7f" "ELF", " program bytes ", " with line endsA", "B", "C"}},
};

class ReaderTable : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTable, ReadsTheLinesBeforeTheTrailer) {
    const ReaderCase& c = GetParam();
    ASSERT_EQ(c.sizeField.size(), 14u);
    TestFolder folder;
    const std::string file = folder.Write("UNINSTALL.EXE", Executable + c.text + c.marker + c.sizeField);
    Lines lines = {"left over from before"};
    EXPECT_TRUE(ReadUninstallDescription(file, lines));
    EXPECT_EQ(lines, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ReaderTable, ::testing::ValuesIn(ReaderCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(UninstallDescription, FileWithoutTrailerOrTooShortGivesNoLines) {
    TestFolder folder;
    Lines lines = {"stale"};
    EXPECT_TRUE(ReadUninstallDescription(folder.Write("plain", Executable + Executable), lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(ReadUninstallDescription(folder.Write("short", "Prog\r" + Marker), lines));
    EXPECT_TRUE(lines.empty());
}

TEST(UninstallDescription, MissingFileIsTheOnlyFalse) {
    TestFolder folder;
    Lines lines = {"stale"};
    EXPECT_FALSE(ReadUninstallDescription(folder / "absent", lines));
    EXPECT_TRUE(lines.empty());
}

TEST(UninstallDescription, SizeFieldConversionAsTheCLibraryDoes) {
    EXPECT_EQ(ParseDescriptionSize("  \t+42abc"), 42);
    EXPECT_EQ(ParseDescriptionSize("-7"), -7);
    EXPECT_EQ(ParseDescriptionSize("  x12"), 0);
    EXPECT_EQ(ParseDescriptionSize("99999999999999999999999"), LONG_MAX);
}

// What uninstdesc writes is what the reader reads, whatever the paths hold.
TEST(UninstallDescription, WriterRoundTrip) {
    TestFolder folder;
    const std::string shipped = folder.Write("pavauninstall", Executable);
    const UninstallDescriptionText text{" Accessible Quintor ", "/opt/q/lib", "/opt/q/share/",
                                        {"/opt/q/lib/a b.so", "", "/opt/q/lib/quintor-uninstall"}};
    std::string failure;
    ASSERT_TRUE(WriteUninstaller(shipped, folder / "quintor-uninstall", text, failure)) << failure;
    Lines lines;
    ASSERT_TRUE(ReadUninstallDescription(folder / "quintor-uninstall", lines));
    Lines expected = {text.programName, text.firstBaseFolder, text.secondBaseFolder};
    expected.insert(expected.end(), text.files.begin(), text.files.end());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(ReadFileBytes(folder / "quintor-uninstall").substr(0, Executable.size()), Executable);

    EXPECT_FALSE(WriteUninstaller(folder / "quintor-uninstall", folder / "again", text, failure))
        << "an uninstaller that already carries a description is refused";
    EXPECT_FALSE(WriteUninstaller(shipped, folder / "bad", {"A\rB", "/a", "/b", {}}, failure))
        << "a line the reader would split is refused";
}

}  // namespace
