// The score card's arithmetic against the rule tables: single dice sets, the joker rule with the
// Quintor bonus, the totals, and the overflow that a 16-bit game number reports.
#include "game/Functions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using forms::Integer;

class RecordingReport final : public ErrorReport {
public:
    void CommonReport(const forms::Err& error, std::string_view tag) override {
        reports.push_back(std::to_string(error.Number()) + " " + error.Description() + std::string(tag));
    }
    std::vector<std::string> reports;
};

struct Scoring : ::testing::Test {
    Globals game;
    RecordingReport report;
    Functions rules{game, report};

    void Roll(std::array<int, 5> dice) {
        for (std::size_t i = 0; i < dice.size(); ++i) {
            game.DiceValues[i] = dice[i];
        }
    }
    // A card as a new game starts it: categories open, bonus 0.
    void NewCard() {
        game.ScoreCard.fill(-1);
        game.ScoreCard[SlotQuintorBonus] = 0;
    }
};

// The value of every category for one dice set; -1 marks a category the case does not pin.
struct DiceCase {
    std::array<int, 5> dice;
    std::array<int, 13> values;  // Ones..Sixes, 3k, 4k, FH, SS, LS, Quintor, Chance
};

constexpr int x = -1;
const DiceCase kDiceCases[] = {
    {{6, 6, 6, 6, 6}, {0, 0, 0, 0, 0, 30, 30, 30, 0, 0, 0, 50, 30}},
    {{2, 2, 3, 3, 3}, {0, 4, 9, 0, 0, 0, 13, 0, 25, 0, 0, 0, 13}},
    {{2, 2, 2, 2, 3}, {0, 8, 3, 0, 0, 0, 11, 11, 0, 0, 0, 0, 11}},
    {{1, 2, 2, 3, 4}, {x, x, x, x, x, x, 0, 0, 0, 30, 0, 0, 12}},
    {{1, 1, 2, 3, 4}, {x, x, x, x, x, x, x, x, 0, 30, 0, 0, x}},
    {{1, 2, 3, 4, 6}, {x, x, x, x, x, x, x, x, x, 30, 0, x, x}},
    {{1, 3, 4, 5, 6}, {x, x, x, x, x, x, x, x, x, 30, 0, x, x}},
    {{6, 3, 5, 1, 4}, {x, x, x, x, x, x, x, x, x, 30, 0, x, 19}},  // unsorted dice
    {{1, 2, 3, 5, 6}, {x, x, x, x, x, x, x, x, x, 0, 0, x, x}},
    {{1, 1, 2, 2, 3}, {x, x, x, x, x, x, 0, x, 0, 0, 0, x, x}},
    {{2, 3, 4, 5, 6}, {x, x, x, x, x, x, x, x, x, 30, 40, x, 20}},
    {{5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 0, 0, 0, 0, 30, 40, 0, 15}},
    {{5, 5, 5, 2, 1}, {1, 2, 0, 0, 15, 0, 18, 0, 0, 0, 0, 0, 18}},
    {{3, 3, 3, 3, 4}, {x, x, x, x, x, x, x, x, x, x, x, 0, x}},
};

TEST_F(Scoring, CategoryValuesForSingleDiceSets) {
    for (const auto& c : kDiceCases) {
        Roll(c.dice);
        const std::array<Integer, 13> got{rules.UpperScore(1),   rules.UpperScore(2),   rules.UpperScore(3),
                                          rules.UpperScore(4),   rules.UpperScore(5),   rules.UpperScore(6),
                                          rules.ThreeKind(),     rules.FourKind(),      rules.FullHouse(),
                                          rules.SmallStraight(), rules.LargeStraight(), rules.IsQuintor(),
                                          rules.Chance()};
        for (std::size_t k = 0; k < got.size(); ++k) {
            if (c.values[k] != x) {
                EXPECT_EQ(got[k].value(), c.values[k]) << "category " << k << " for " << c.dice[0]
                                                       << c.dice[1] << c.dice[2] << c.dice[3] << c.dice[4];
            }
        }
        // The work tables never reorder the dice themselves.
        EXPECT_EQ(game.DiceValues[0].value(), c.dice[0]);
    }
    EXPECT_TRUE(report.reports.empty());
}

TEST_F(Scoring, GetSequenceSortsAndCountsIgnoringFacesOutsideTheDie) {
    Roll({4, 0, 6, 4, 1});  // a die whose control failed holds 0
    rules.GetSequence();
    EXPECT_EQ((std::array<int, 5>{game.SortedDice[0].value(), game.SortedDice[1].value(),
                                  game.SortedDice[2].value(), game.SortedDice[3].value(),
                                  game.SortedDice[4].value()}),
              (std::array<int, 5>{0, 1, 4, 4, 6}));
    const std::array<int, 6> counts{1, 0, 0, 2, 0, 1};
    for (std::size_t f = 0; f < counts.size(); ++f) {
        EXPECT_EQ(game.FaceCounts[f].value(), counts[f]) << "face " << f + 1;
    }
}

// One scoring of five of a kind into `category` on a card prepared by `upperScored` (the upper
// box of the dice's face) and `quintorBox` (-1 open, 0 or 50).
struct JokerCase {
    int face;
    int upperScored;  // -1: the face's own upper box is open, else the points it holds
    int quintorBox;
    int category;
    int expected;
    int bonusAfter;
};

const JokerCase kJokerCases[] = {
    // Threes open, Quintor box open: the joker scores nothing and no bonus is paid.
    {3, -1, -1, SlotFullHouse, 0, 0},
    {3, -1, -1, SlotLargeStraight, 0, 0},
    {3, -1, -1, SlotThreeKind, 0, 0},
    {3, -1, -1, SlotChance, 0, 0},
    // Threes open, Quintor box 50: still 0, but the bonus is earned.
    {3, -1, 50, SlotFullHouse, 0, 100},
    // Threes scored, Quintor box 50: full values and the bonus each time.
    {3, 15, 50, SlotLargeStraight, 40, 100},
    {3, 15, 50, SlotSmallStraight, 30, 100},
    {3, 15, 50, SlotFullHouse, 25, 100},
    {3, 15, 50, SlotThreeKind, 15, 100},
    {3, 15, 50, SlotFourKind, 15, 100},
    {3, 15, 50, SlotChance, 15, 100},
    // Threes scored, Quintor box 0: full value, no bonus.
    {3, 15, 0, SlotLargeStraight, 40, 0},
    // Into its own upper box.
    {3, -1, 50, 2, 15, 100},
    {3, -1, 0, 2, 15, 0},
    {3, -1, -1, 2, 15, 0},
    // Into another face's upper box: 0 and no bonus.
    {2, -1, 50, 3, 0, 0},
    // The Quintor box itself: 50, never a bonus.
    {4, -1, -1, SlotQuintor, 50, 0},
};

TEST_F(Scoring, JokerRuleAndQuintorBonus) {
    for (const auto& c : kJokerCases) {
        NewCard();
        Roll({c.face, c.face, c.face, c.face, c.face});
        game.ScoreCard[static_cast<std::size_t>(c.face - 1)] = c.upperScored;
        game.ScoreCard[SlotQuintor] = c.quintorBox;
        rules.ScoreCategory(c.category);
        EXPECT_EQ(game.ScoreCard[static_cast<std::size_t>(c.category)].value(), c.expected)
            << "face " << c.face << " into " << c.category;
        EXPECT_EQ(game.ScoreCard[SlotQuintorBonus].value(), c.bonusAfter)
            << "face " << c.face << " into " << c.category;
    }
}

TEST_F(Scoring, ScoringOtherDiceWritesOnlyTheirCategory) {
    const struct {
        std::array<int, 5> dice;
        int category;
        int expected;
    } cases[] = {
        {{1, 2, 3, 4, 5}, SlotQuintor, 0},
        {{2, 2, 3, 3, 3}, SlotFullHouse, 25},
        {{5, 5, 5, 2, 1}, 4, 15},
        {{6, 6, 6, 6, 1}, SlotFourKind, 25},
    };
    for (const auto& c : cases) {
        NewCard();
        game.ScoreCard[SlotQuintor] = c.category == SlotQuintor ? -1 : 50;
        Roll(c.dice);
        rules.ScoreCategory(c.category);
        EXPECT_EQ(game.ScoreCard[static_cast<std::size_t>(c.category)].value(), c.expected);
        EXPECT_EQ(game.ScoreCard[SlotQuintorBonus].value(), 0);
    }
}

TEST_F(Scoring, ComputeTotals) {
    const struct {
        std::array<int, 6> upper;
        int lowerTotal, upperBonus, upperTotal, grandTotal;
    } cases[] = {
        {{3, 6, 9, 12, 15, 18}, 287, 35, 98, 385},  // exactly 63 earns the upper bonus
        {{2, 6, 9, 12, 15, 18}, 287, 0, 62, 349},
    };
    for (const auto& c : cases) {
        const std::array<int, 8> lower{20, 0, 25, 30, 40, 50, 22, 100};  // slots 6..13
        for (std::size_t i = 0; i < 6; ++i) {
            game.ScoreCard[i] = c.upper[i];
        }
        for (std::size_t i = 0; i < lower.size(); ++i) {
            game.ScoreCard[6 + i] = lower[i];
        }
        game.ScoreCard[18] = 7;  // never used; must not enter any sum
        rules.ComputeTotals();
        EXPECT_EQ(game.ScoreCard[SlotLowerTotal].value(), c.lowerTotal);
        EXPECT_EQ(game.ScoreCard[SlotUpperBonus].value(), c.upperBonus);
        EXPECT_EQ(game.ScoreCard[SlotUpperTotal].value(), c.upperTotal);
        EXPECT_EQ(game.ScoreCard[SlotGrandTotal].value(), c.grandTotal);
    }
}

TEST_F(Scoring, SumsThatLeaveSixteenBitsReportOverflowAndGiveZero) {
    Roll({30000, 30000, 1, 1, 1});
    EXPECT_EQ(rules.Chance().value(), 0);
    // The sum fails inside GetDiceSum, which reports it; Chance itself then goes on with 0.
    ASSERT_EQ(report.reports.size(), 1u);
    EXPECT_EQ(report.reports[0], "6 Overflow in GetDiceSum()");

    game.ScoreCard.fill(0);
    game.ScoreCard[SlotQuintorBonus] = 32700;
    game.ScoreCard[SlotChance] = 100;
    EXPECT_THROW(rules.ComputeTotals(), forms::Err);
}

}  // namespace
