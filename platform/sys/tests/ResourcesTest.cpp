#include "sys/Errors.h"
#include "sys/Files.h"
#include "sys/Module.h"
#include "sys/Resources.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>

namespace {

std::string Fixture(const std::string& name) {
    return std::string(std::getenv("PAV_SYS_FIXTURES")) + "/" + name;
}

std::string AsText(std::optional<std::span<const std::byte>> bytes) {
    return bytes ? std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size())
                 : std::string("<none>");
}

TEST(ResourcesTest, TheProgramFindsEachListedResourceByTypeAndId) {
    EXPECT_EQ(AsText(FindResource(nullptr, ResourceType::Bitmap, 10)), ReadTextFile(Fixture("tiny.bmp")));
    EXPECT_EQ(AsText(FindResource(nullptr, ResourceType::Dialog, 102)), ReadTextFile(Fixture("dialog.txt")));
    EXPECT_EQ(AsText(FindResource(GetModuleHandle(nullptr), ResourceType::Html, 5)),
              ReadTextFile(Fixture("generated.html.in")));
    EXPECT_EQ(AsText(FindResource(nullptr, ResourceType::Icon, 3)), "");

    EXPECT_EQ(LoadString(nullptr, 1), "program string");
    EXPECT_EQ(LoadString(nullptr, 2), "quote \" backslash \\ line\nend # not a comment");

    EXPECT_FALSE(FindResource(nullptr, ResourceType::Bitmap, 1).has_value())
        << "a string's id is not a bitmap's";
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NOT_FOUND);
    EXPECT_EQ(LoadString(nullptr, 99), "");
}

TEST(ResourcesTest, EachModuleSeesOnlyItsOwnTable) {
    HMODULE probe = LoadLibrary("pavsysprobe");
    ASSERT_NE(probe, nullptr) << GetLastErrorText();
    EXPECT_EQ(LoadString(probe, 1), "module string");
    EXPECT_EQ(AsText(FindResource(probe, ResourceType::Bitmap, 10)), ReadTextFile(Fixture("module.bmp")));
    EXPECT_FALSE(FindResource(probe, ResourceType::Dialog, 102).has_value()) << "the program's dialog";
    EXPECT_EQ(LoadString(nullptr, 1), "program string");

    // This module has no resources; the library it depends on has a string 1.
    HMODULE bare = LoadLibrary("pavsysbare");
    ASSERT_NE(bare, nullptr) << GetLastErrorText();
    EXPECT_EQ(LoadString(bare, 1), "");
    EXPECT_TRUE(FreeLibrary(bare));
    EXPECT_TRUE(FreeLibrary(probe));
}

struct BadList {
    const char* line;
    const char* message;
};

class ResourceCompilerTest : public ::testing::TestWithParam<BadList> {};

TEST_P(ResourceCompilerTest, RefusesABadListNamingTheLine) {
    const std::string dir = SandboxFolder();
    WriteTextFile(dir + "/list.txt",
                  std::string("# a comment\nSTRING 1 \"fine\"\n") + GetParam().line + "\n");
    const std::string command = "'" + ProgramFolder() + "/pavrc' '" + dir + "/list.txt' '" + dir + "' '" +
                                dir + "/out.cpp' '" + dir + "/out.d' 2> '" + dir + "/errors.txt'";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string errors = ReadTextFile(dir + "/errors.txt");
    EXPECT_NE(errors.find("list.txt:3: "), std::string::npos) << errors;
    EXPECT_NE(errors.find(GetParam().message), std::string::npos) << errors;
    EXPECT_FALSE(PathExists(dir + "/out.cpp"));
}

INSTANTIATE_TEST_SUITE_P(Lists, ResourceCompilerTest,
                         ::testing::Values(BadList{"PICTURE 1 a.bmp", "unknown resource type"},
                                           BadList{"BITMAP one a.bmp", "not a whole number"},
                                           BadList{"STRING 2 \"tab \\t\"", "unknown escape"},
                                           BadList{"STRING 2 \"open", "no closing quote"},
                                           BadList{"STRING 2 bare", "double quotes"},
                                           BadList{"STRING 1 \"again\"", "listed already"},
                                           BadList{"BITMAP 1", "names no file"},
                                           BadList{"BITMAP 1 missing.bmp", "cannot be read"}));

}  // namespace
