#pragma once
// Each test starts from an empty key of its own under HKLM\Software, whatever earlier runs left
// in the test's registry folder.
#include "registry/Registry.h"

#include <gtest/gtest.h>

class RegistryFixture : public ::testing::Test {
protected:
    static constexpr const char* kBase = "Software\\RegistryTest";

    void SetUp() override {
        RegDeleteTree(HKEY_LOCAL_MACHINE, kBase);
        ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kBase, KEY_ALL_ACCESS, m_base.Out()), ERROR_SUCCESS)
            << GetLastErrorText();
    }
    void TearDown() override {
        m_base.Reset();
        RegDeleteTree(HKEY_LOCAL_MACHINE, kBase);
    }

    HKEY Base() const { return m_base.Get(); }

    RegKey Create(HKEY parent, const std::string& path, REGSAM access = KEY_ALL_ACCESS) {
        RegKey key;
        EXPECT_EQ(RegCreateKeyEx(parent, path, access, key.Out()), ERROR_SUCCESS) << path;
        return key;
    }

    // The subkey names of `key` in enumeration order.
    static std::vector<std::string> Subkeys(HKEY key) {
        std::vector<std::string> names;
        std::string name;
        for (DWORD i = 0; RegEnumKeyEx(key, i, &name) == ERROR_SUCCESS; ++i) {
            names.push_back(name);
        }
        return names;
    }

private:
    RegKey m_base;
};
