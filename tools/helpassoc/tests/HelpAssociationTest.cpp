// The ".hlp" association module, registered and unregistered in this test's own registry beside
// associations that other programs made before and after it.
#include "com/Activation.h"
#include "registry/Registry.h"
#include "sys/Module.h"
#include "testsupport/ProgramRun.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The default value of HKCR\`key`, "<absent>" without the key, "<no default>" without the value.
std::string DefaultOf(const std::string& key) {
    RegKey opened;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key, 0, KEY_QUERY_VALUE, opened.out()) != ERROR_SUCCESS) {
        return "<absent>";
    }
    std::string value;
    return RegQueryString(opened.get(), "", &value) == ERROR_SUCCESS ? value : "<no default>";
}

void SetDefault(const std::string& key, const std::optional<std::string>& value) {
    RegKey opened;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, key, KEY_ALL_ACCESS, opened.out()), ERROR_SUCCESS);
    if (value) {
        ASSERT_EQ(RegSetString(opened.get(), "", *value), ERROR_SUCCESS);
    }
}

class HelpAssociation : public ::testing::Test {
protected:
    void SetUp() override {
        forgetAssociations();
        m_module = LoadLibrary(BinPath("helpassoc.so"));
        ASSERT_NE(m_module, nullptr) << GetLastErrorText();
    }
    void TearDown() override {
        if (m_module) {
            FreeLibrary(m_module);
        }
    }

    static void forgetAssociations() {
        RegDeleteTree(HKEY_CLASSES_ROOT, ".hlp");
        RegDeleteTree(HKEY_CLASSES_ROOT, "Quintor.HelpFile");
    }

    HRESULT call(const char* entry) {
        auto* function = GetProcAddressAs<DllRegisterServerFn>(m_module, entry);
        return function ? function() : E_FAIL;
    }
    HRESULT registerIt() { return call("DllRegisterServer"); }
    HRESULT unregisterIt() { return call("DllUnregisterServer"); }

    HMODULE m_module = nullptr;
};

struct Before {
    const char* what;
    // The extension's key and default value before the install; none: no key.
    std::optional<std::optional<std::string>> extension;
    // What the extension's default is after the removal.
    const char* after;
};

TEST_F(HelpAssociation, UnregisteringGivesBackTheAssociationThatWasThereBefore) {
    const Before cases[] = {
        {"another program's type", std::optional<std::string>("Other.HelpFile"), "Other.HelpFile"},
        {"no association", std::nullopt, "<absent>"},
        {"a key without a type", std::optional<std::string>(), "<no default>"},
    };
    for (const Before& c : cases) {
        forgetAssociations();
        if (c.extension) {
            SetDefault(".hlp", *c.extension);
            SetDefault(".hlp\\OpenWithProgids", std::nullopt);
        }
        ASSERT_EQ(registerIt(), S_OK) << c.what;
        EXPECT_EQ(DefaultOf(".hlp"), "Quintor.HelpFile") << c.what;
        // Registering again, as an upgrade does, keeps what was there before the first.
        ASSERT_EQ(registerIt(), S_OK) << c.what;
        ASSERT_EQ(unregisterIt(), S_OK) << c.what;
        EXPECT_EQ(DefaultOf(".hlp"), c.after) << c.what;
        EXPECT_EQ(DefaultOf("Quintor.HelpFile"), "<absent>") << c.what;
        if (c.extension) {
            EXPECT_NE(DefaultOf(".hlp\\OpenWithProgids"), "<absent>") << c.what << ": another program's entry went";
        }
    }
}

TEST_F(HelpAssociation, AnAssociationAnotherProgramMadeSinceStays) {
    SetDefault(".hlp", std::string("Other.HelpFile"));
    ASSERT_EQ(registerIt(), S_OK);
    SetDefault(".hlp", std::string("Newer.HelpFile"));
    ASSERT_EQ(unregisterIt(), S_OK);
    EXPECT_EQ(DefaultOf(".hlp"), "Newer.HelpFile");
    EXPECT_EQ(DefaultOf("Quintor.HelpFile"), "<absent>");
}

}  // namespace
