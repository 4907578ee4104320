#include "uninstall/RegistryPath.h"

#include "ProgramEntries.h"

#include <gtest/gtest.h>

namespace {

class RegistryPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateKey("Software\\A\\B\\C");
        RegKey c;
        ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\A\\B\\C", 0, KEY_ALL_ACCESS, c.Out()),
                  ERROR_SUCCESS);
        RegSetString(c.Get(), "Mark", "deepest");
    }
    void TearDown() override { RegDeleteTree(HKEY_LOCAL_MACHINE, "Software\\A"); }
};

TEST_F(RegistryPathTest, OpensLevelByLevelAndReturnsTheLast) {
    RegKey key(OpenRegistryPath(HKEY_LOCAL_MACHINE, "software->a->B->c", "->"));
    ASSERT_TRUE(key);
    std::string mark;
    EXPECT_EQ(RegQueryString(key.Get(), "Mark", &mark), ERROR_SUCCESS);
    EXPECT_EQ(mark, "deepest");
}

TEST_F(RegistryPathTest, PathWithoutSeparatorOpensOneLevel) {
    RegKey software(OpenRegistryPath(HKEY_LOCAL_MACHINE, "Software", "->"));
    ASSERT_TRUE(software);
    RegKey below;
    EXPECT_EQ(RegOpenKeyEx(software.Get(), "A\\B", 0, KEY_QUERY_VALUE, below.Out()), ERROR_SUCCESS);
}

TEST_F(RegistryPathTest, MissingLevelGivesNone) {
    for (const char* path : {"Software->A->Missing->C", "Software->A->B->C->Missing", "Missing"}) {
        EXPECT_EQ(OpenRegistryPath(HKEY_LOCAL_MACHINE, path, "->"), nullptr) << path;
    }
}

}  // namespace
