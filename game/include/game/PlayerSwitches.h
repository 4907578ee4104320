#pragma once
// The player's on/off choices in the per-user settings, beside the reader choice (the same
// application name and section), each stored as "On" or "Off". Blanks around the stored text are
// trimmed and letter case counts, as for the reader; a value that is neither keeps the default.
//   "SoundEffects": the game's sounds, on unless "Off" is stored.
//   "SpeakResults": the dice after each roll and the points of each scoring said at once, off
//   unless "On" is stored, so that a player who never chose hears the game as it always spoke.
#include <sounds/GameSound.h>

enum class SpeakResults { Off, On };

// A failure to read or write the store raises as GetSetting and SaveSetting do.
SoundSwitch GetSoundEffects();
void SaveSoundEffects(SoundSwitch state);
SpeakResults GetSpeakResults();
void SaveSpeakResults(SpeakResults state);
