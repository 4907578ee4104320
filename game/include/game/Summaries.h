#pragma once
// The texts of the two overview commands: the five dice with their marks, and the score card so
// far. Plain text built from the game state; nothing here speaks, touches a window or changes
// the state.
#include "game/ErrorReport.h"
#include "game/Globals.h"

#include <array>
#include <string>

// The dice in order, each marked one with " selected" after its face: "3, 5 selected, 2, 6, 6".
std::string DiceSummary(const Globals& game, const std::array<bool, DiceCount>& marked);

// The scored categories with their points, then the bonus and totals of the points so far (open
// categories count nothing), then "Open: " and the open categories; the parts are separated by
// ". " and the items by ", ". A card with no open category has no "Open: " part. The totals
// come from the scoring rules on a copy of the card, so the card itself is left as it is; a
// failure of that arithmetic goes to the caller.
std::string ScoreSummary(const Globals& game, ErrorReport& report);
