#pragma once
// The values players' choices are stored as, read and written at the key path held here as a
// literal, so that a renamed constant of the game cannot move them unnoticed.
#include <registry/Registry.h>

#include <gtest/gtest.h>

#include <string>

inline const char* const kStartUpSettingsKey = "Software\\VB and VBA Program Settings\\Accessible Lexaroo\\StartUp";

// The stored text of `value`, or "<absent>".
inline std::string ReadRawSetting(const std::string& value) {
    RegKey key;
    std::string text;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kStartUpSettingsKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS ||
        RegQueryString(key.get(), value, &text) != ERROR_SUCCESS) {
        return "<absent>";
    }
    return text;
}

inline void WriteRawSetting(const std::string& value, const std::string& text) {
    RegKey key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kStartUpSettingsKey, KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(key.get(), value, text), ERROR_SUCCESS);
}

inline void DeleteRawSetting(const std::string& value) {
    RegKey key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kStartUpSettingsKey, 0, KEY_ALL_ACCESS, key.out()) == ERROR_SUCCESS) {
        RegDeleteValue(key.get(), value);
    }
}
