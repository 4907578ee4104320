#include "forms/Err.h"
#include "forms/Settings.h"
#include "registry/Registry.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace forms {
namespace {

// Each test starts without the application's settings (the sandbox's registry outlives a run).
class Settings : public testing::Test {
protected:
    void SetUp() override {
        RegDeleteTree(HKEY_CURRENT_USER, "Software\\VB and VBA Program Settings\\Accessible Lexaroo");
    }
};

TEST_F(Settings, MissingValuesReadAsTheDefault) {
    EXPECT_EQ(GetSetting("Accessible Lexaroo", "StartUp", "Reader", "None"), "None");
    SaveSetting("Accessible Lexaroo", "StartUp", "Other", "x");
    EXPECT_EQ(GetSetting("Accessible Lexaroo", "StartUp", "Reader", "None"), "None");
    EXPECT_EQ(GetSetting("Accessible Lexaroo", "StartUp", "Reader"), "");
}

TEST_F(Settings, RoundTripThroughTheUsersHiveAsText) {
    SaveSetting("Accessible Lexaroo", "StartUp", "Reader", " WE ");
    EXPECT_EQ(GetSetting("accessible lexaroo", "STARTUP", "reader", "None"), " WE ");
    SaveSetting("Accessible Lexaroo", "StartUp", "Reader", "JFW");
    EXPECT_EQ(GetSetting("Accessible Lexaroo", "StartUp", "Reader"), "JFW");

    RegKey key;
    ASSERT_EQ(
        RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\VB and VBA Program Settings\\Accessible Lexaroo\\StartUp",
                     0, KEY_READ, key.Out()),
        static_cast<LONG>(ERROR_SUCCESS));
    DWORD type = REG_NONE;
    std::vector<char> data(16);
    DWORD size = static_cast<DWORD>(data.size());
    ASSERT_EQ(RegQueryValueEx(key.Get(), "Reader", &type, data.data(), &size),
              static_cast<LONG>(ERROR_SUCCESS));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(data.data(), "JFW");
}

TEST_F(Settings, AnEmptyAddressRaisesInvalidProcedureCall) {
    for (const auto& [app, section, key] : {std::tuple{"", "StartUp", "Reader"},
                                            std::tuple{"A", "", "Reader"}, std::tuple{"A", "StartUp", ""}}) {
        try {
            SaveSetting(app, section, key, "x");
            ADD_FAILURE() << "no error for '" << app << "' '" << section << "' '" << key << "'";
        } catch (const Err& err) {
            EXPECT_EQ(err.Number(), 5);
        }
    }
}

}  // namespace
}  // namespace forms
