// The "Sound Effects" and "Speak Results" choices as stored for the player: their key path and
// value names held as literals, the values written, and the stored values that read as on or off.
#include "StoredSetting.h"
#include "game/PlayerSwitches.h"

namespace {

// Spelled out here so that a changed name in the code fails the tests instead of losing choices
// already stored.
const char* const kSettingValue = "SoundEffects";

// Blanks around the word are ignored but case is not: "  Off " reads as off, while "off" and "0"
// leave the sounds on.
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
        // The quotes keep the blanks and the empty case visible in a failure message.
        SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
        WriteRawSetting(kSettingValue, c.stored);
        EXPECT_EQ(GetSoundEffects(), c.read);
    }
}

// Off is saved first because On is also the default, so a save that wrote nothing would show. The
// raw reads check the stored text apart from the getter.
TEST(SoundEffectsSetting, TheChoiceIsWrittenBesideTheReaderAndReadBack) {
    DeleteRawSetting(kSettingValue);
    SaveSoundEffects(SoundSwitch::Off);
    EXPECT_EQ(ReadRawSetting(kSettingValue), "Off");
    EXPECT_EQ(GetSoundEffects(), SoundSwitch::Off);
    SaveSoundEffects(SoundSwitch::On);
    EXPECT_EQ(ReadRawSetting(kSettingValue), "On");
    EXPECT_EQ(GetSoundEffects(), SoundSwitch::On);
}

// The same matching with the opposite default: " On  " turns the choice on, while "on" and "1"
// leave it off.
TEST(SpeakResultsSetting, OffUnlessOnIsStored) {
    DeleteRawSetting("SpeakResults");
    EXPECT_EQ(GetSpeakResults(), SpeakResults::Off) << "a player who never chose hears the game as before";
    const struct {
        const char* stored;
        SpeakResults read;
    } cases[] = {
        {"On", SpeakResults::On},  {" On  ", SpeakResults::On},  {"Off", SpeakResults::Off},
        {"on", SpeakResults::Off}, {"", SpeakResults::Off},      {"1", SpeakResults::Off},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
        WriteRawSetting("SpeakResults", c.stored);
        EXPECT_EQ(GetSpeakResults(), c.read);
    }
}

// The sounds start at Off, the value that is not their default, so a save that erased or reset
// them would be noticed at the end.
TEST(SpeakResultsSetting, WrittenBesideTheSoundsWithoutTouchingThem) {
    WriteRawSetting(kSettingValue, "Off");
    SaveSpeakResults(SpeakResults::On);
    EXPECT_EQ(ReadRawSetting("SpeakResults"), "On");
    EXPECT_EQ(GetSpeakResults(), SpeakResults::On);
    SaveSpeakResults(SpeakResults::Off);
    EXPECT_EQ(ReadRawSetting("SpeakResults"), "Off");
    EXPECT_EQ(ReadRawSetting(kSettingValue), "Off");
}

}  // namespace
