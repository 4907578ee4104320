// The turn without any window: a new game, the roll limit and its refusals, which dice a roll
// changes, the score command's refusals, the thirteen turns, and what the turn tells about itself.
#include "game/Turn.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using forms::Integer;

class RecordingReport final : public ErrorReport {
public:
    void CommonReport(const forms::Err& error, std::string_view tag) override {
        reports.push_back(std::to_string(error.Number()) + std::string(tag));
    }
    std::vector<std::string> reports;
};

using Faces5 = std::array<int, 5>;
using Marks5 = std::array<bool, 5>;

class TurnModel : public ::testing::Test {
protected:
    RecordingReport report;
    Turn turn{report};
    // The faces the dice controls would show, in the order they are asked for.
    std::deque<int> script;
    // The dice (1..5) asked for a face, in order.
    std::vector<int> asked;

    Turn::FaceSource Dice() {
        return [this](int die) {
            asked.push_back(die);
            const int face = script.empty() ? 1 : script.front();
            if (!script.empty()) {
                script.pop_front();
            }
            return Integer(face);
        };
    }
    void StartWith(Faces5 faces) {
        turn.NewGame();
        script.assign(faces.begin(), faces.end());
        turn.RollAll(Dice());
        asked.clear();
    }
    void MarkOnly(Marks5 marks) {
        for (int die = 0; die < 5; ++die) {
            turn.SetMark(die, marks[static_cast<std::size_t>(die)]);
        }
    }
    Faces5 FacesNow() const {
        Faces5 faces{};
        for (int die = 0; die < 5; ++die) {
            faces[static_cast<std::size_t>(die)] = turn.Face(die).value();
        }
        return faces;
    }
    // Scores `category` and, when the game goes on, makes the next turn's first roll.
    ScoreOutcome ScoreAndRoll(int category, Faces5 next) {
        const ScoreOutcome outcome = turn.Score(category);
        if (outcome == ScoreOutcome::Scored) {
            script.assign(next.begin(), next.end());
            turn.RollAll(Dice());
        }
        return outcome;
    }
};

TEST_F(TurnModel, NewGameOpensTheCardAtRollOneWithNothingMarked) {
    StartWith({6, 5, 4, 3, 2});
    turn.SetMark(2, true);
    turn.State().ScoreCard[SlotChance] = 20;
    turn.EndGame();

    turn.NewGame();
    EXPECT_TRUE(turn.GameInProgress());
    EXPECT_FALSE(turn.GameEnded());
    EXPECT_EQ(turn.TurnsScored().value(), 0);
    EXPECT_EQ(turn.TurnNumber(), 1);
    EXPECT_EQ(turn.RollNumber().value(), 1);
    EXPECT_EQ(turn.RollsLeft(), 2);
    EXPECT_EQ(turn.Marks(), (Marks5{}));
    EXPECT_EQ(turn.LastScoring().category, -1);
    const auto& card = turn.State().ScoreCard;
    for (std::size_t slot = 0; slot <= SlotGrandTotal; ++slot) {
        EXPECT_EQ(card[slot].value(), slot == SlotQuintorBonus ? 0 : -1) << "slot " << slot;
    }
    EXPECT_EQ(FacesNow(), (Faces5{6, 5, 4, 3, 2})) << "the dice wait for the first roll";

    script = {1, 2, 3, 4, 5};
    turn.SetMark(0, true);
    turn.RollAll(Dice());
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(FacesNow(), (Faces5{1, 2, 3, 4, 5}));
    EXPECT_EQ(turn.Marks(), (Marks5{})) << "a turn's first roll leaves no die marked";
}

// One turn, request after request: what each roll request answers, the roll number it leaves,
// which dice were rolled and the faces afterwards.
TEST_F(TurnModel, RollRequestsAcrossOneTurn) {
    struct Step {
        const char* what;
        Marks5 marks;
        std::deque<int> faces;
        RollOutcome outcome;
        int rollNumber;
        int rollsLeft;
        std::vector<int> rolled;
        Faces5 after;
    };
    constexpr bool o = false;
    constexpr bool X = true;
    constexpr RollOutcome None = RollOutcome::NothingMarked;
    constexpr RollOutcome Rolled = RollOutcome::Rolled;
    constexpr RollOutcome Refused = RollOutcome::NoRollsLeft;
    const Step steps[] = {
        {"nothing marked", {o, o, o, o, o}, {}, None, 1, 2, {}, {1, 2, 3, 4, 5}},
        {"dice 2 and 4", {o, X, o, X, o}, {6, 6}, Rolled, 2, 1, {2, 4}, {1, 6, 3, 6, 5}},
        {"none again", {o, o, o, o, o}, {}, None, 2, 1, {}, {1, 6, 3, 6, 5}},
        {"all", {X, X, X, X, X}, {2, 2, 2, 2, 2}, Rolled, 3, 0, {1, 2, 3, 4, 5}, {2, 2, 2, 2, 2}},
        {"a fourth roll", {X, o, o, o, o}, {5}, Refused, 4, 0, {}, {2, 2, 2, 2, 2}},
        {"a fifth roll", {o, o, o, o, X}, {5}, Refused, 5, 0, {}, {2, 2, 2, 2, 2}},
        {"none past three", {o, o, o, o, o}, {}, None, 5, 0, {}, {2, 2, 2, 2, 2}},
    };
    StartWith({1, 2, 3, 4, 5});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        MarkOnly(step.marks);
        script = step.faces;
        asked.clear();
        EXPECT_EQ(turn.Roll(Dice()), step.outcome);
        EXPECT_EQ(turn.RollNumber().value(), step.rollNumber);
        EXPECT_EQ(turn.RollsLeft(), step.rollsLeft);
        EXPECT_EQ(asked, step.rolled);
        EXPECT_EQ(FacesNow(), step.after);
        // An accepted roll clears the marks; a refused one leaves them for the player.
        EXPECT_EQ(turn.Marks(), step.outcome == RollOutcome::Rolled ? Marks5{} : step.marks);
    }
    EXPECT_EQ(turn.TurnsScored().value(), 0);

    // Scoring starts the next turn at roll 1, whatever the rolls used.
    EXPECT_EQ(ScoreAndRoll(SlotTwos, {4, 4, 4, 1, 1}), ScoreOutcome::Scored);
    EXPECT_EQ(turn.RollNumber().value(), 1);
    EXPECT_EQ(turn.RollsLeft(), 2);
    EXPECT_EQ(FacesNow(), (Faces5{4, 4, 4, 1, 1}));
}

TEST_F(TurnModel, RollNumberThatWouldPassSixteenBitsRaisesAndStays) {
    StartWith({1, 2, 3, 4, 5});
    turn.State().RollNumber = 32767;
    turn.SetMark(0, true);
    try {
        turn.Roll(Dice());
        ADD_FAILURE() << "no overflow raised";
    } catch (...) {
        EXPECT_EQ(forms::Err::Current().Number(), forms::vbErrOverflow);
    }
    EXPECT_EQ(turn.RollNumber().value(), 32767);
    EXPECT_TRUE(asked.empty());
}

// Each refusal leaves the whole game as it was: the card, the turns, the roll, dice and marks.
TEST_F(TurnModel, ScoreRefusalsChangeNothing) {
    StartWith({3, 3, 3, 3, 3});
    ASSERT_EQ(ScoreAndRoll(SlotThrees, {2, 2, 5, 5, 5}), ScoreOutcome::Scored);
    turn.SetMark(1, true);
    ASSERT_EQ(turn.Roll(Dice()), RollOutcome::Rolled);
    turn.SetMark(4, true);
    const Globals before = turn.State();
    struct Case {
        int category;
        ScoreOutcome outcome;
    };
    const Case cases[] = {
        {-1, ScoreOutcome::NoCategory},
        {-2, ScoreOutcome::NoCategory},
        {SlotQuintorBonus, ScoreOutcome::NotACategory},
        {SlotLowerTotal, ScoreOutcome::NotACategory},
        {SlotGrandTotal, ScoreOutcome::NotACategory},
        {18, ScoreOutcome::NotACategory},
        {SlotThrees, ScoreOutcome::Closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("category " + std::to_string(c.category));
        EXPECT_EQ(turn.Score(c.category), c.outcome);
        EXPECT_EQ(turn.State().ScoreCard, before.ScoreCard);
        EXPECT_EQ(turn.State().DiceValues, before.DiceValues);
        EXPECT_EQ(turn.RollNumber().value(), 2);
        EXPECT_EQ(turn.TurnsScored().value(), 1);
        EXPECT_TRUE(turn.Marked(4));
        EXPECT_EQ(turn.LastScoring().category, SlotThrees);
    }
    // A category scored with 0 is closed too.
    ASSERT_EQ(ScoreAndRoll(SlotQuintor, {1, 2, 3, 4, 6}), ScoreOutcome::Scored);
    ASSERT_EQ(turn.State().ScoreCard[SlotQuintor].value(), 0);
    EXPECT_EQ(turn.Score(SlotQuintor), ScoreOutcome::Closed);
    EXPECT_TRUE(report.reports.empty());
}

TEST_F(TurnModel, ThirteenthScoringEndsTheGameWithoutANewTurn) {
    StartWith({1, 1, 1, 1, 1});
    for (int category = 0; category < SlotChance; ++category) {
        SCOPED_TRACE("category " + std::to_string(category));
        EXPECT_EQ(turn.TurnNumber(), category + 1);
        EXPECT_EQ(ScoreAndRoll(category, {2, 3, 4, 5, 6}), ScoreOutcome::Scored);
        EXPECT_EQ(turn.TurnsScored().value(), category + 1);
        EXPECT_TRUE(turn.GameInProgress());
    }
    EXPECT_EQ(turn.TurnNumber(), 13);
    turn.SetMark(0, true);
    script = {6};
    ASSERT_EQ(turn.Roll(Dice()), RollOutcome::Rolled);
    asked.clear();

    EXPECT_EQ(turn.Score(SlotChance), ScoreOutcome::GameOver);
    EXPECT_EQ(turn.State().ScoreCard[SlotChance].value(), 24);
    EXPECT_EQ(turn.TurnsScored().value(), 12);
    EXPECT_FALSE(turn.GameInProgress());
    EXPECT_TRUE(turn.GameEnded());
    EXPECT_EQ(turn.RollNumber().value(), 2) << "no new turn begins";
    EXPECT_TRUE(asked.empty());
    for (int category = 0; category <= SlotChance; ++category) {
        EXPECT_EQ(turn.Score(category), ScoreOutcome::Closed) << "category " << category;
    }

    // The next game starts like the first.
    turn.NewGame();
    EXPECT_TRUE(turn.GameInProgress());
    EXPECT_FALSE(turn.GameEnded());
    EXPECT_EQ(turn.TurnsScored().value(), 0);
    EXPECT_EQ(turn.Score(SlotChance), ScoreOutcome::Scored);
}

// What a later announcement needs: the category just scored, its points, the bonus it earned,
// and the points so far with the upper bonus once it is reached.
TEST_F(TurnModel, LastScoringAndTotalSoFar) {
    struct Case {
        const char* what;
        Faces5 dice;
        int category;
        int points;
        int bonus;
        int totalSoFar;
    };
    const Case cases[] = {
        {"a full house", {2, 3, 2, 3, 3}, SlotFullHouse, 25, 0, 45},
        {"the Quintor", {6, 6, 6, 6, 6}, SlotQuintor, 50, 0, 95},
        {"a further Quintor in its upper box", {5, 5, 5, 5, 5}, SlotFives, 25, 100, 220},
        {"a chance", {1, 1, 2, 2, 4}, SlotChance, 10, 0, 230},
        {"sixes past the upper bonus", {6, 6, 6, 6, 6}, SlotSixes, 30, 100, 395},
        {"a small straight with nothing", {1, 1, 1, 2, 2}, SlotSmallStraight, 0, 0, 395},
    };
    StartWith({1, 1, 1, 1, 1});
    turn.State().ScoreCard[SlotFours] = 20;  // with the fives and sixes the upper sum reaches 75
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        turn.State().DiceValues = {Integer(c.dice[0]), Integer(c.dice[1]), Integer(c.dice[2]),
                                   Integer(c.dice[3]), Integer(c.dice[4]), Integer(0)};
        ASSERT_EQ(turn.Score(c.category), ScoreOutcome::Scored);
        EXPECT_EQ(turn.LastScoring().category, c.category);
        EXPECT_EQ(turn.LastScoring().points.value(), c.points);
        EXPECT_EQ(turn.LastScoring().bonus.value(), c.bonus);
        EXPECT_EQ(turn.TotalSoFar().value(), c.totalSoFar);
    }
    // The totals so far are worked out aside: the card's own total rows stay open.
    EXPECT_EQ(turn.State().ScoreCard[SlotGrandTotal].value(), -1);
    EXPECT_EQ(turn.State().ScoreCard[SlotUpperBonus].value(), -1);
}

TEST_F(TurnModel, DiceOutsideTheFiveRaiseSubscriptOutOfRange) {
    StartWith({1, 2, 3, 4, 5});
    for (const int die : {-1, 5}) {
        SCOPED_TRACE("die " + std::to_string(die));
        for (const auto& touch : std::vector<std::function<void()>>{[&] { turn.SetMark(die, true); },
                                                                    [&] { (void)turn.Marked(die); },
                                                                    [&] { (void)turn.Face(die); }}) {
            try {
                touch();
                ADD_FAILURE() << "nothing raised";
            } catch (...) {
                EXPECT_EQ(forms::Err::Current().Number(), forms::vbErrSubscriptOutOfRange);
            }
        }
    }
    EXPECT_EQ(turn.Marks(), (Marks5{}));
}

}  // namespace
