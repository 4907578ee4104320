#include "sys/System.h"

#include <gtest/gtest.h>
#include <cstdlib>

namespace {

TEST(SystemTest, VersionWordTellsTheFamilyByItsHighBit) {
    ::unsetenv("PAV_WINDOWS_FAMILY");
    EXPECT_EQ(GetVersion() & 0x80000000U, 0U);
    ::setenv("PAV_WINDOWS_FAMILY", "95", 1);
    EXPECT_NE(GetVersion() & 0x80000000U, 0U);
    ::setenv("PAV_WINDOWS_FAMILY", "NT", 1);
    EXPECT_EQ(GetVersion() & 0x80000000U, 0U);
    ::unsetenv("PAV_WINDOWS_FAMILY");
}

TEST(SystemTest, TickCountAdvancesAtLeastAsLongAsTheSleep) {
    const DWORD before = GetTickCount();
    Sleep(30);
    // Unsigned difference: correct across the 32-bit wrap as well.
    EXPECT_GE(static_cast<DWORD>(GetTickCount() - before), 30U);
}

}  // namespace
