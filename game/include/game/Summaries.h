#pragma once
// The texts of the overview commands: the five dice with their marks, the score card so far and
// where the game stands; and what a scoring brought. Plain text built from the game state;
// nothing here speaks, touches a window or changes the state.
#include "game/ErrorReport.h"
#include "game/Globals.h"
#include "game/Turn.h"

#include <array>
#include <string>

// The dice in order, each marked one with " selected" after its face: "3, 5 selected, 2, 6, 6".
std::string DiceSummary(const Globals& game, const std::array<bool, DiceCount>& marked);

// "Open: " and the open categories, what the player decides with, then the scored categories with
// their points, then the bonus and totals of the points so far (open categories count nothing);
// the parts are separated by ". " and the items by ", ". A card with no open category has no
// "Open: " part, a card with none scored no part for them. The totals
// come from the scoring rules on a copy of the card, so the card itself is left as it is; a
// failure of that arithmetic goes to the caller.
std::string ScoreSummary(const Globals& game, ErrorReport& report);

// Where the game stands: "Turn 4 of 13. Roll 2, 1 left. Total 87." The roll is the one the dice
// show, which a refused further roll does not change.
std::string TurnSummary(const Turn& turn);

// The category, its points and the total so far: "Full house, 25 points. Total 120.", with
// "Quintor bonus, 100 points. " before the total when the bonus rose; "1 point" for one. Empty
// when the scoring wrote nothing (no category, or its arithmetic failed).
std::string ScoringSummary(const Scoring& scoring, forms::Integer total);
