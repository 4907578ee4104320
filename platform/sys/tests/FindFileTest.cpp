#include "sys/Errors.h"
#include "sys/Files.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <set>

namespace {

struct FindCase {
    const char* pattern;
    std::set<std::string> expected;  // empty: nothing found
};

class FindFirstFileTest : public ::testing::TestWithParam<FindCase> {
protected:
    void SetUp() override {
        for (const char* name :
             {"a.txt", "b.txt", "ab.dat", "README", "sub/inner.txt", "x%y?.txt", "*star"}) {
            std::filesystem::create_directories(std::filesystem::path(dir + "/" + name).parent_path());
            WriteTextFile(dir + "/" + name, "12345");
        }
    }
    std::string dir = SandboxFolder();
};

std::set<std::string> FindAll(const std::string& pattern) {
    std::set<std::string> names;
    WIN32_FIND_DATA data;
    HANDLE find = FindFirstFile(pattern, &data);
    if (find == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        names.insert(data.cFileName);
    } while (FindNextFile(find, &data));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(find));
    return names;
}

TEST_P(FindFirstFileTest, MatchesTheLastComponent) {
    EXPECT_EQ(FindAll(dir + "/" + GetParam().pattern), GetParam().expected) << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FindFirstFileTest,
    ::testing::Values(FindCase{"*", {"a.txt", "b.txt", "ab.dat", "README", "sub", "x%y?.txt", "*star"}},
                      FindCase{"*.*", {"a.txt", "b.txt", "ab.dat", "README", "sub", "x%y?.txt", "*star"}},
                      FindCase{"*r", {"*star"}}, FindCase{"*.txt", {"a.txt", "b.txt", "x%y?.txt"}},
                      FindCase{"?.txt", {"a.txt", "b.txt"}}, FindCase{"a*", {"a.txt", "ab.dat"}},
                      FindCase{"*b*", {"b.txt", "ab.dat", "sub"}}, FindCase{"??????", {"README", "ab.dat"}},
                      FindCase{"a.txt", {"a.txt"}}, FindCase{"sub", {"sub"}},
                      FindCase{"sub/*.txt", {"inner.txt"}}, FindCase{"A.TXT", {}}, FindCase{"?", {}},
                      FindCase{"*.none", {}}, FindCase{"s?b/inner.txt", {}}));

class FindFileTest : public ::testing::Test {
protected:
    std::string dir = SandboxFolder();
};

TEST_F(FindFileTest, ReportsFoldersSizesAndWhyNothingWasFound) {
    std::filesystem::create_directory(dir + "/folder");
    WriteTextFile(dir + "/file", "12345");
    WIN32_FIND_DATA data;

    HANDLE find = FindFirstFile(dir + "/folder", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(data.isDirectory);
    EXPECT_TRUE(FindClose(find));

    find = FindFirstFile(dir + "/fil?", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.cFileName, "file");
    EXPECT_FALSE(data.isDirectory);
    EXPECT_EQ(data.size, 5U);
    EXPECT_TRUE(FindClose(find));
    EXPECT_FALSE(FindClose(find)) << "a closed search is no longer a handle";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    EXPECT_EQ(FindFirstFile(dir + "/nothing*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFile(dir + "/missing/*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(FindFirstFile(dir + "/", &data), INVALID_HANDLE_VALUE) << "a trailing separator names no entry";
    EXPECT_EQ(FindFirstFile("", &data), INVALID_HANDLE_VALUE);
}

}  // namespace
