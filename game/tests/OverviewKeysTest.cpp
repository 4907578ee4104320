// The two overview commands, Speak Dice (F3) and Speak Score (F4): what they say after silencing,
// from the keys and the Options menu, that they change nothing, and that they are silent once
// the last category is scored.
#include "GameFixture.h"

#include <forms/MsgBox.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {

const std::string kEmptyCard =
    "Open: Ones, Twos, Threes, Fours, Fives, Sixes, 3 of a kind, 4 of a kind, Full house, "
    "Small straight, Large straight, Quintor, Chance. "
    "Quintor Bonus: 0, Lower Total: 0, Upper Bonus: 0, Upper Total: 0, Grand total: 0";

class OverviewKeys : public GameFixture {
protected:
    // What the window shows and where the player is, to see that a command changed none of it.
    struct View {
        Lines dice, score;
        std::vector<bool> checks;
        int diceRow, scoreRow;
        std::string status;
        QWidget* focus;
        bool operator==(const View&) const = default;
    };
    View Now() {
        return {DiceRows(),
                ScoreRows(),
                DiceChecks(),
                Screen().lstDice.ListIndex(),
                Screen().lstScore.ListIndex(),
                Screen().txtStatus.Text(),
                QApplication::focusWidget()};
    }
};

TEST_F(OverviewKeys, OptionsMenuOffersThemAfterSpeakStatus) {
    StartWith({1, 2, 3, 4, 5});
    Lines captions;
    for (const QAction* item : Screen().mnuOptions.Action().menu()->actions()) {
        captions.push_back(item->text().toStdString());
    }
    EXPECT_EQ(captions, (Lines{"&Speak Status F2", "Speak &Dice F3", "Speak S&core F4", "Speak &Turn F5", "Repeat &Last Message F6", "&Messages...", "Select &All Dice", "Speak &Results", "Sound &Effects"}));
}

TEST_F(OverviewKeys, SpeakDiceSaysEachFaceAndTheMarkedOnes) {
    StartWith({3, 5, 2, 6, 6});
    struct Case {
        const char* what;
        std::vector<int> marked;  // rows checked with Space, from the top
        std::string said;
    };
    const Case cases[] = {
        {"none marked", {}, "3, 5, 2, 6, 6"},
        {"one marked", {1}, "3, 5 selected, 2, 6, 6"},
        {"first and last marked", {0, 4}, "3 selected, 5, 2, 6, 6 selected"},
        {"all marked", {0, 1, 2, 3, 4}, "3 selected, 5 selected, 2 selected, 6 selected, 6 selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int row = 0; row < 5; ++row) {
            Screen().lstDice.SetSelected(row, false);
        }
        for (const int row : c.marked) {
            Screen().lstDice.SetListIndex(row);
            Key(Qt::Key_Space);
        }
        Screen().lstDice.SetListIndex(2);
        Spoken();
        const View before = Now();
        Key(Qt::Key_F3);
        EXPECT_EQ(Spoken(), (Lines{Stop, Say(c.said)}));
        EXPECT_TRUE(Now() == before);
    }
    // The menu item and F3 with a modifier, from the score list, say the same.
    ToScoreList();
    Spoken();
    Key(Qt::Key_F3, Qt::ShiftModifier);
    Screen().mnuOptionsDice.PerformClick();
    const std::string all = "3 selected, 5 selected, 2 selected, 6 selected, 6 selected";
    EXPECT_EQ(Spoken(), (Lines{Stop, Say(all), Stop, Say(all)}));
}

TEST_F(OverviewKeys, SpeakScoreSaysOpenThenScoredThenTotals) {
    StartWith({3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 2, 3, 4, 5});
    const View start = Now();
    Key(Qt::Key_F4);
    EXPECT_EQ(Spoken(), (Lines{Stop, Say(kEmptyCard)}));
    EXPECT_TRUE(Now() == start);

    ScoreRow(11);  // Quintor: 50
    ScoreRow(2);   // Threes: 15, and a further Quintor: bonus 100
    Spoken();
    const View before = Now();
    Screen().mnuOptionsScore.PerformClick();
    Key(Qt::Key_F4, Qt::ControlModifier);
    const std::string said =
        "Open: Ones, Twos, Fours, Fives, Sixes, 3 of a kind, 4 of a kind, Full house, "
        "Small straight, Large straight, Chance. "
        "Threes: 15, Quintor: 50. "
        "Quintor Bonus: 100, Lower Total: 150, Upper Bonus: 0, Upper Total: 15, Grand total: 165";
    EXPECT_EQ(Spoken(), (Lines{Stop, Say(said), Stop, Say(said)}));
    // The totals are worked out for the words only: the card still shows them open.
    EXPECT_TRUE(Now() == before);
    EXPECT_EQ(Screen().Game().ScoreCard[SlotGrandTotal].value(), -1);
}

TEST_F(OverviewKeys, SpeakScoreOnAFullCardHasNoOpenPart) {
    StartWith({1, 2, 3, 4, 5});
    const int values[] = {3, 6, 15, 12, 15, 18, 18, 25, 25, 30, 40, 50, 20};
    for (int row = 0; row < 13; ++row) {
        Screen().Game().ScoreCard[static_cast<std::size_t>(row)] = values[row];
    }
    Screen().Game().ScoreCard[SlotQuintorBonus] = 200;
    Key(Qt::Key_F4);
    EXPECT_EQ(Spoken(), (Lines{Stop, Say("Ones: 3, Twos: 6, Threes: 15, Fours: 12, Fives: 15, Sixes: 18, "
                                         "3 of a kind: 18, 4 of a kind: 25, Full house: 25, "
                                         "Small straight: 30, Large straight: 40, Quintor: 50, Chance: 20. "
                                         "Quintor Bonus: 200, Lower Total: 408, Upper Bonus: 35, "
                                         "Upper Total: 104, Grand total: 512")}));
}

TEST_F(OverviewKeys, SilentWhileTheFinalSheetIsOpen) {
    StartWith({1, 2, 3, 4, 5});
    for (int row = 0; row < 12; ++row) {
        ScoreRow(row);
    }
    Spoken();
    Lines duringSheet;
    WhenModal([&](forms::Form&) {
        Spoken();
        Key(Qt::Key_F3);
        Key(Qt::Key_F4);
        Key(Qt::Key_F5);
        Screen().mnuOptionsDice.PerformClick();
        Screen().mnuOptionsScore.PerformClick();
        Screen().mnuOptionsTurn.PerformClick();
        duringSheet = Spoken();
        Key(Qt::Key_Return);
    });
    answers.push_back(forms::vbNo);
    ScoreRow(12);
    EXPECT_TRUE(duringSheet.empty()) << duringSheet.front();
    EXPECT_EQ(Boxes().size(), 1u);  // the play-again question, and no error report
}

}  // namespace
