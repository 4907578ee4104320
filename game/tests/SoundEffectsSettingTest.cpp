// The "Sound Effects" choice as stored for the player: its key path and value name held as
// literals, the values written, and the stored values that read as on or off.
#include "StoredSetting.h"
#include "game/SoundEffectsSetting.h"

namespace {

const char* const kSettingValue = "SoundEffects";

TEST(SoundEffectsSetting, OnUnlessOffIsStored) {
    DeleteRawSetting(kSettingValue);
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
        WriteRawSetting(kSettingValue, c.stored);
        EXPECT_EQ(GetSoundEffects(), c.read);
    }
}

TEST(SoundEffectsSetting, TheChoiceIsWrittenBesideTheReaderAndReadBack) {
    DeleteRawSetting(kSettingValue);
    SaveSoundEffects(SoundSwitch::Off);
    EXPECT_EQ(ReadRawSetting(kSettingValue), "Off");
    EXPECT_EQ(GetSoundEffects(), SoundSwitch::Off);
    SaveSoundEffects(SoundSwitch::On);
    EXPECT_EQ(ReadRawSetting(kSettingValue), "On");
    EXPECT_EQ(GetSoundEffects(), SoundSwitch::On);
}

}  // namespace
