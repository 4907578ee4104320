#pragma once
// The player's "Sound Effects" choice in the per-user settings, beside the reader choice (the same
// application name and section, key "SoundEffects"), stored as "On" or "Off". Sounds are on
// unless "Off" is stored: blanks around it are trimmed, letter case counts, as for the reader.
#include <sounds/GameSound.h>

// A failure to read or write the store raises as GetSetting and SaveSetting do.
SoundSwitch GetSoundEffects();
void SaveSoundEffects(SoundSwitch state);
