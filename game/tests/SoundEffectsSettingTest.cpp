// The "Sound Effects" choice as stored for the player: its key path and value name held as
// literals, the values written, and the stored values that read as on or off.
#include "game/SoundEffectsSetting.h"

#include <registry/Registry.h>

#include <gtest/gtest.h>

namespace {

const char* const kSettingKey = "Software\\VB and VBA Program Settings\\Accessible Lexaroo\\StartUp";
const char* const kSettingValue = "SoundEffects";

std::string ReadRaw() {
    RegKey key;
    std::string value;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kSettingKey, 0, KEY_READ, key.out()) != ERROR_SUCCESS ||
        RegQueryString(key.get(), kSettingValue, &value) != ERROR_SUCCESS) {
        return "<absent>";
    }
    return value;
}

void WriteRaw(const std::string& value) {
    RegKey key;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kSettingKey, KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(key.get(), kSettingValue, value), ERROR_SUCCESS);
}

void DeleteRaw() {
    RegKey key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kSettingKey, 0, KEY_ALL_ACCESS, key.out()) == ERROR_SUCCESS) {
        RegDeleteValue(key.get(), kSettingValue);
    }
}

TEST(SoundEffectsSetting, OnUnlessOffIsStored) {
    DeleteRaw();
    EXPECT_EQ(GetSoundEffects(), SoundSwitch::On) << "a player who never chose hears the sounds";
    const struct {
        const char* stored;
        SoundSwitch read;
    } cases[] = {
        {"Off", SoundSwitch::Off}, {"  Off ", SoundSwitch::Off}, {"On", SoundSwitch::On},
        {"off", SoundSwitch::On},  {"", SoundSwitch::On},        {"0", SoundSwitch::On},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
        WriteRaw(c.stored);
        EXPECT_EQ(GetSoundEffects(), c.read);
    }
}

TEST(SoundEffectsSetting, TheChoiceIsWrittenBesideTheReaderAndReadBack) {
    DeleteRaw();
    SaveSoundEffects(SoundSwitch::Off);
    EXPECT_EQ(ReadRaw(), "Off");
    EXPECT_EQ(GetSoundEffects(), SoundSwitch::Off);
    SaveSoundEffects(SoundSwitch::On);
    EXPECT_EQ(ReadRaw(), "On");
    EXPECT_EQ(GetSoundEffects(), SoundSwitch::On);
}

}  // namespace
