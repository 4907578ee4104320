#pragma once
// Where the game's main window places what its first screen shows, in pixels at 96 dots per inch
// (its twips divided by 15), from the top left of the client area below the menu bar: the plain
// twin lays itself out by it, the first-frame probe looks for the dice there.
#include <array>

inline constexpr int ClientWidthPixels = 527;
inline constexpr int ClientHeightPixels = 440;
inline constexpr std::array<int, 5> DiceLeftPixels{8, 114, 220, 326, 432};
inline constexpr int DiceTopPixels = 33;
inline constexpr int DieWidthPixels = 86;
inline constexpr int DieHeightPixels = 103;
