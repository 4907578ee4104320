/*
 * Keeps two on/off choices as "On" or "Off" text in the settings store, both through one pair of
 * helpers that share the section and differ by key.
 */
#include "game/PlayerSwitches.h"

#include "game/JFW.h"

#include <forms/Settings.h>
#include <forms/Strings.h>

namespace {

constexpr const char* SoundEffectsKey = "SoundEffects";
constexpr const char* SpeakResultsKey = "SpeakResults";

// The stored text of `key` without its blanks; `fallback` when nothing is stored.
std::string StoredChoice(const char* key, const char* fallback) {
    return forms::Trim(forms::GetSetting(ReaderSettingApp, ReaderSettingSection, key, fallback));
}

void StoreChoice(const char* key, bool on) {
    forms::SaveSetting(ReaderSettingApp, ReaderSettingSection, key, on ? "On" : "Off");
}

}  // namespace

SoundSwitch GetSoundEffects() {
    // Only an exact "Off" turns sounds off; unknown text counts as on.
    return StoredChoice(SoundEffectsKey, "On") == "Off" ? SoundSwitch::Off : SoundSwitch::On;
}

void SaveSoundEffects(SoundSwitch state) {
    StoreChoice(SoundEffectsKey, state == SoundSwitch::On);
}

SpeakResults GetSpeakResults() {
    // The reverse default: anything but "On" leaves spoken results off.
    return StoredChoice(SpeakResultsKey, "Off") == "On" ? SpeakResults::On : SpeakResults::Off;
}

void SaveSpeakResults(SpeakResults state) {
    StoreChoice(SpeakResultsKey, state == SpeakResults::On);
}
