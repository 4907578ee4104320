#include "com/Guid.h"

#include <gtest/gtest.h>
#include <unordered_set>

TEST(Guid, ParsesAnyCaseAndPrintsUpperCase) {
    const auto guid = GuidFromString("{1deba8e0-5AF1-101c-96E6-0020af38f4bb}");
    ASSERT_TRUE(guid.has_value());
    EXPECT_EQ(guid->Data1, 0x1DEBA8E0u);
    EXPECT_EQ(guid->Data2, 0x5AF1);
    EXPECT_EQ(guid->Data3, 0x101C);
    EXPECT_EQ(guid->Data4[0], 0x96);
    EXPECT_EQ(guid->Data4[7], 0xBB);
    EXPECT_EQ(GuidToString(*guid), "{1DEBA8E0-5AF1-101C-96E6-0020AF38F4BB}");
}

TEST(Guid, RejectsMalformedText) {
    for (const char* text : {
             "", "1DEBA8E0-5AF1-101C-96E6-0020AF38F4BB",  // no braces
             "{1DEBA8E0-5AF1-101C-96E6-0020AF38F4B}",     // one digit short
             "{1DEBA8E0-5AF1-101C-96E6-0020AF38F4BBB}",   // one digit too many
             "{1DEBA8E0-5AF1-101C-96E60-020AF38F4BB}",    // dash misplaced
             "{1DEBA8G0-5AF1-101C-96E6-0020AF38F4BB}",    // not hex
             "{1DEBA8E0-5AF1-101C-96E6-0020AF38F4BB ",    // no closing brace
             "{+DEBA8E0-5AF1-101C-96E6-0020AF38F4BB}",    // sign where a digit belongs
         }) {
        EXPECT_FALSE(GuidFromString(text).has_value()) << text;
    }
}

TEST(Guid, ComparesAndHashesByValue) {
    const GUID a = MakeGuid("{00020400-0000-0000-C000-000000000046}");
    const GUID b = MakeGuid("{00020400-0000-0000-C000-000000000047}");
    EXPECT_NE(a, b);
    EXPECT_EQ(a, *GuidFromString(GuidToString(a)));
    const std::unordered_set<GUID> set = {a, b, a};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_DEATH(MakeGuid("{not a guid}"), "malformed GUID");
}
