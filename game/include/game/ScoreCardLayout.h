#pragma once
// The score card's slots and the labels both score lists show for them.
#include <array>
#include <cstddef>
#include <string_view>

inline constexpr std::size_t ScoreCardSlots = 19;
inline constexpr std::size_t ScoreRows = 18;  // slot 18 has no row

enum ScoreSlot : int {
    SlotOnes = 0,
    SlotTwos = 1,
    SlotThrees = 2,
    SlotFours = 3,
    SlotFives = 4,
    SlotSixes = 5,
    SlotThreeKind = 6,
    SlotFourKind = 7,
    SlotFullHouse = 8,
    SlotSmallStraight = 9,
    SlotLargeStraight = 10,
    SlotQuintor = 11,
    SlotChance = 12,
    SlotQuintorBonus = 13,
    SlotLowerTotal = 14,
    SlotUpperBonus = 15,
    SlotUpperTotal = 16,
    SlotGrandTotal = 17,
};

inline constexpr std::array<std::string_view, ScoreRows> ScoreLabels{
    "Ones: ",           "Twos: ",        "Threes: ",      "Fours: ",         "Fives: ",
    "Sixes: ",          "3 of a kind: ", "4 of a kind: ", "Full house: ",    "Small straight: ",
    "Large straight: ", "Quintor: ",     "Chance: ",      "Quintor Bonus: ", "Lower Total: ",
    "Upper Bonus: ",    "Upper Total: ", "Grand total: ",
};
