#pragma once
// The game's events that have a sound of their own, and the file each one is played from.
#include <string_view>

enum class GameSound { Roll, Score, Refusal, Quintor, GameOver };

// Whether the sounds are played at all: the player's "Sound Effects" choice.
enum class SoundSwitch { On, Off };

// The sound's file in the sound folder ("roll.wav", ...): the names the install ships.
std::string_view SoundFileName(GameSound sound);
