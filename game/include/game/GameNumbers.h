#pragma once
// The game's counts and the points its rules give, in one place: the rules, the turn and the
// windows all count with these.
#include "game/ScoreCardLayout.h"

inline constexpr int DiceCount = 5;
inline constexpr int Faces = 6;
// One turn for each category of the card.
inline constexpr int TurnsPerGame = SlotChance + 1;
// The automatic first roll and two the player asks for.
inline constexpr int RollsPerTurn = 3;

inline constexpr int FullHousePoints = 25;
inline constexpr int SmallStraightPoints = 30;
inline constexpr int LargeStraightPoints = 40;
inline constexpr int QuintorPoints = 50;
// Each further Quintor once the Quintor box holds its points.
inline constexpr int QuintorBonusPoints = 100;
// The upper section's sum that earns the upper bonus, and the bonus.
inline constexpr int UpperBonusThreshold = 63;
inline constexpr int UpperBonusPoints = 35;
