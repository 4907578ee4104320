#include "uninstall/RegistryPath.h"

#include "ProgramEntries.h"

#include <gtest/gtest.h>

namespace {

class RegistryPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateKey("Software\\A\\B\\C");
        RegKey c;
        ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\A\\B\\C", 0, KEY_ALL_ACCESS, c.out()),
                  ERROR_SUCCESS);
        RegSetString(c.get(), "Mark", "deepest");
    }
    void TearDown() override { RegDeleteTree(HKEY_LOCAL_MACHINE, "Software\\A"); }
};

TEST_F(RegistryPathTest, OpensLevelByLevelAndReturnsTheLast) {
    RegKey key(OpenRegistryPath(HKEY_LOCAL_MACHINE, "software->a->B->c", "->"));
    ASSERT_TRUE(key);
    std::string mark;
    EXPECT_EQ(RegQueryString(key.get(), "Mark", &mark), ERROR_SUCCESS);
    EXPECT_EQ(mark, "deepest");
}

TEST_F(RegistryPathTest, PathWithoutSeparatorOpensOneLevel) {
    RegKey software(OpenRegistryPath(HKEY_LOCAL_MACHINE, "Software", "->"));
    ASSERT_TRUE(software);
    RegKey below;
    EXPECT_EQ(RegOpenKeyEx(software.get(), "A\\B", 0, KEY_QUERY_VALUE, below.out()), ERROR_SUCCESS);
}

TEST_F(RegistryPathTest, MissingLevelGivesNone) {
    for (const char* path : {"Software->A->Missing->C", "Software->A->B->C->Missing", "Missing"}) {
        EXPECT_EQ(OpenRegistryPath(HKEY_LOCAL_MACHINE, path, "->"), nullptr) << path;
    }
}

}  // namespace
