/*
 * Reads and writes the sound effects choice as "On" or "Off" text in the settings store.
 */
#include "game/SoundEffectsSetting.h"

#include "game/JFW.h"

#include <forms/Settings.h>
#include <forms/Strings.h>

namespace {

constexpr const char* SoundEffectsKey = "SoundEffects";

}  // namespace

SoundSwitch GetSoundEffects() {
    const std::string stored = forms::GetSetting(ReaderSettingApp, ReaderSettingSection, SoundEffectsKey, "On");
    // Blanks around the stored text are ignored, and unknown text counts as on.
    return forms::Trim(stored) == "Off" ? SoundSwitch::Off : SoundSwitch::On;
}

void SaveSoundEffects(SoundSwitch state) {
    forms::SaveSetting(ReaderSettingApp, ReaderSettingSection, SoundEffectsKey, state == SoundSwitch::Off ? "Off" : "On");
}
