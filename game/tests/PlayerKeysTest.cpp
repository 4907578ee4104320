// The keys a player uses in place of arrowing and re-reading: 1 to 5 mark a die, F5 says where
// the game stands, F6 says the last message again, Ctrl+F6 lists the last messages.
#include "GameFixture.h"
#include "game/frmMessages.h"

#include <forms/MsgBox.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>

#include <algorithm>

namespace {

const std::string kNoDieMarked =
    "You must select one or more dice to roll.  Press the space bar to select a dice.";

using PlayerKeys = GameFixture;

TEST_F(PlayerKeys, DigitsMarkAndUnmarkTheirDieFromTheDiceListAndTheRollButton) {
    StartWith({3, 5, 2, 6, 6, 1, 4});
    Screen().lstDice.SetListIndex(1);
    struct Step {
        int key;
        std::string said;  // "" when the key marks nothing
        std::vector<bool> checks;
        int current;  // a die key leaves the current row; another digit finds a row by its face
    };
    const Step inTheList[] = {
        {Qt::Key_3, "3: 2 selected", {false, false, true, false, false}, 1},
        {Qt::Key_5, "5: 6 selected", {false, false, true, false, true}, 1},
        {Qt::Key_3, "3: 2 not selected", {false, false, false, false, true}, 1},
        {Qt::Key_1, "1: 3 selected", {true, false, false, false, true}, 1},
        {Qt::Key_6, "", {true, false, false, false, true}, 3},
        {Qt::Key_0, "", {true, false, false, false, true}, 3},
    };
    for (const Step& step : inTheList) {
        SCOPED_TRACE(step.key);
        Key(step.key);
        EXPECT_EQ(Spoken(), step.said.empty() ? Lines{} : (Lines{Stop, Say(step.said)}));
        EXPECT_EQ(DiceChecks(), step.checks);
        EXPECT_TRUE(Screen().Model().Marked(0) == step.checks[0] && Screen().Model().Marked(4) == step.checks[4]);
        EXPECT_EQ(Screen().lstDice.ListIndex(), step.current);
    }
    EXPECT_EQ(DiceRows(), (Lines{"3 Selected", "5", "2", "6", "6 Selected"}));
    Key(Qt::Key_5, Qt::ShiftModifier);
    EXPECT_EQ(DiceChecks(), (std::vector<bool>{true, false, false, false, true})) << "Shift+5 is no die key";

    Key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &Screen().btnRollDice);
    Key(Qt::Key_2);
    EXPECT_EQ(Spoken(), (Lines{Stop, Say("2: 5 selected")}));
    Key(Qt::Key_2);
    EXPECT_EQ(Spoken(), (Lines{Stop, Say("2: 5 not selected")}));
    // What the keys marked is what rolls.
    Key(Qt::Key_Space);
    EXPECT_EQ(DiceRows(), (Lines{"1", "5", "2", "6", "4"}));
}

TEST_F(PlayerKeys, InTheScoreListADigitStillFindsItsRow) {
    StartWith({3, 5, 2, 6, 6});
    ToScoreList();
    Spoken();
    Key(Qt::Key_4);
    EXPECT_EQ(Screen().lstScore.ListIndex(), 7);  // "4 of a kind: "
    EXPECT_EQ(DiceChecks(), std::vector<bool>(5, false));
    EXPECT_EQ(Spoken(), Lines{});
}

TEST_F(PlayerKeys, SpeakTurnSaysTheTurnTheRollTheRollsLeftAndTheTotal) {
    StartWith({1, 2, 3, 4, 5, 6, 6, 1, 1, 1, 1, 1});  // Chance: 6 + 2 + 3 + 4 + 5
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* said;
    };
    auto rollDieOne = [&] {
        Screen().lstDice.SetFocus();
        Key(Qt::Key_1);
        Key(Qt::Key_Return);
    };
    const Step steps[] = {
        {"at the start", [] {}, "Turn 1 of 13. Roll 1, 2 left. Total 0."},
        {"after a roll", rollDieOne, "Turn 1 of 13. Roll 2, 1 left. Total 0."},
        {"after the last roll", rollDieOne, "Turn 1 of 13. Roll 3, 0 left. Total 0."},
        {"after a refused roll", rollDieOne, "Turn 1 of 13. Roll 3, 0 left. Total 0."},
        {"after a scoring", [&] { ScoreRow(12); }, "Turn 2 of 13. Roll 1, 2 left. Total 20."},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        Spoken();
        Key(Qt::Key_F5);
        EXPECT_EQ(Spoken(), (Lines{Stop, Say(step.said)}));
    }
    Screen().mnuOptionsTurn.PerformClick();
    EXPECT_EQ(Spoken(), (Lines{Stop, Say("Turn 2 of 13. Roll 1, 2 left. Total 20.")}));
}

TEST_F(PlayerKeys, RepeatSaysTheLastMessageAndNotTheReadingsAfterIt) {
    StartWith({1, 2, 3, 4, 5});
    Key(Qt::Key_F6);
    EXPECT_EQ(Spoken(), (Lines{Stop, Say("Roll number  1")}));
    Key(Qt::Key_Return);  // nothing marked
    Key(Qt::Key_F4);      // an overview the player asked for
    Key(Qt::Key_3);       // a die marked
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);     // arriving in the score list
    Spoken();
    Key(Qt::Key_F6);
    Screen().mnuOptionsRepeat.PerformClick();
    EXPECT_EQ(Spoken(), (Lines{Stop, Say(kNoDieMarked), Stop, Say(kNoDieMarked)}));
}

TEST_F(PlayerKeys, MessagesWindowListsTheMessagesNewestFirstAndGivesTheFocusBack) {
    StartWith({1, 2, 3, 4, 5, 6});
    Key(Qt::Key_1);
    Key(Qt::Key_Return);  // rolled
    Key(Qt::Key_Return);  // refused
    ASSERT_EQ(QApplication::focusWidget(), &Screen().lstDice);
    EXPECT_EQ(Screen().mnuOptionsMessages.Action().shortcut(), QKeySequence("Ctrl+F6"));
    const Lines newestFirst = {kNoDieMarked,
                               "Roll number  2",
                               "Roll number  1",
                               "Press control A to select all dice ",
                               "Press F2 for status",
                               "Press F1 for help "};
    for (const int closeKey : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(closeKey);
        Lines rows;
        std::string title;
        int current = -2;
        bool listFocused = false;
        WhenModal([&](forms::Form& window) {
            auto& messages = dynamic_cast<frmMessages&>(window);
            title = messages.Caption();
            for (int i = 0; i < messages.lstMessages.ListCount(); ++i) {
                rows.push_back(messages.lstMessages.List(i));
            }
            current = messages.lstMessages.ListIndex();
            listFocused = QApplication::focusWidget() == &messages.lstMessages;
            Key(closeKey);
        });
        Spoken();
        Key(Qt::Key_F6, Qt::ControlModifier);
        EXPECT_EQ(title, "Messages");
        EXPECT_EQ(rows, newestFirst);
        EXPECT_EQ(current, 0);
        EXPECT_TRUE(listFocused);
        EXPECT_EQ(QApplication::focusWidget(), &Screen().lstDice);
        // The dice list has the focus again, as before, and the screen reader says so.
        EXPECT_EQ(Spoken(), Lines{Stop});
    }
}

}  // namespace

namespace {

// After a question the focus is where its words send the player: the dice.
TEST_F(PlayerKeys, AfterTheNewGameQuestionTheFocusIsOnTheDice) {
    const struct {
        int answer;
        Lines said;  // what follows the question, up to the new game's roll
    } cases[] = {
        // Arriving from the score list, the dice list is on its first die, as on every arrival.
        {forms::vbNo, {Stop, Say(" your dice 1")}},
        {forms::vbYes, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        StartWith({1, 2, 3, 4, 5, 6, 6, 6, 6, 6});
        Screen().lstDice.SetListIndex(1);
        ToScoreList();
        Spoken();
        answers.push_back(c.answer);
        Key(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(QApplication::focusWidget(), &Screen().lstDice);
        const Lines spoken = Spoken();
        if (c.answer == forms::vbNo) {
            EXPECT_EQ(spoken, c.said);
        } else {
            EXPECT_EQ(spoken.back(), Say("Roll number  1"));
            EXPECT_EQ(std::count(spoken.begin(), spoken.end(), Say("Your dice ")), 0);
        }
        Screen().Model().EndGame();
        Screen().Unload();
    }
}

}  // namespace
