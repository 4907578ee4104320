#pragma once
// The game state, one instance for the program: the five dice, the roll number of the turn, the
// score card, the scoring work tables and the start-up flag. Plain data, owned by the turn
// (Turn.h), which every window reads; it neither rolls, scores, shows nor speaks anything itself.
#include <forms/Integer.h>
#include <array>
#include "game/GameNumbers.h"
#include "game/ScoreCardLayout.h"

struct Globals {
    // Index 0..4: the faces of dice 1..5 as last read from their controls; 5 is never used.
    std::array<forms::Integer, DiceCount + 1> DiceValues{};
    forms::Integer RollNumber{};
    // Slots 0..12 the categories, 13 the Quintor bonus, 14..17 the totals; -1 marks an open
    // category or a total not yet computed; 18 is never used.
    std::array<forms::Integer, ScoreCardSlots> ScoreCard{};
    // Work tables of the scoring functions: the dice ascending, and how many dice show each face.
    std::array<forms::Integer, DiceCount + 1> SortedDice{};
    std::array<forms::Integer, Faces + 1> FaceCounts{};
    // True while a game is being set up, so the dice list's focus announcement stays silent.
    bool GameStarting = false;
};
