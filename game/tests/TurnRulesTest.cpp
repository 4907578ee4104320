// The turn rules as the player meets them on the main window: refusals, the three-roll limit,
// the lists' announcements, Select All Dice, F2, die clicks, and the New Game and exit questions.
#include "GameFixture.h"

#include <forms/Menu.h>
#include <forms/MsgBox.h>

#include "game/frmAbout.h"

#include <QApplication>
#include <QTest>

namespace {

const std::string kNoDice =
    "You must select one or more dice to roll.  Press the space bar to select a dice.";
const std::string kThreeRolls =
    "You have already rolled three times.  You must score these dice  before you may continue.";

using TurnRules = GameFixture;

TEST_F(TurnRules, RollIsRefusedWithoutSelectionAndAfterThreeRolls) {
    StartWith({1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4});
    // Enter with nothing checked: the refusal, then the (empty) current row; no roll counted.
    Key(Qt::Key_Return);
    EXPECT_EQ(Spoken(), (Lines{Say(kNoDice), Say("")}));
    EXPECT_EQ(Screen().Game().RollNumber.value(), 1);

    for (const int roll : {2, 3}) {
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_Return);
        EXPECT_EQ(Spoken(), (Lines{Stop, Stop, Say("All dice selected, press enter to roll all dice.  "),
                                   Say("Roll number  " + std::to_string(roll)), Say("")}));
    }
    EXPECT_EQ(DiceRows(), (Lines{"3", "3", "3", "3", "3"}));

    // Rolls 4 and 5 are refused alike; the dice, the rows and the status stay as they were.
    for (const int refused : {4, 5}) {
        Key(Qt::Key_A, Qt::ControlModifier);
        Spoken();
        Key(Qt::Key_Return);
        EXPECT_EQ(Spoken(), (Lines{Say(kThreeRolls), Say("")}));
        EXPECT_EQ(Screen().Game().RollNumber.value(), refused);
        EXPECT_EQ(DiceRows(), (Lines(5, "3 Selected")));
        EXPECT_EQ(Screen().txtStatus.Text(), "Roll number  3");
    }
    // Without a selection the count stays where it is, even past three.
    Screen().lstDice.SetListIndex(0);
    for (int row = 0; row < 5; ++row) {
        Key(Qt::Key_Space);
        Key(Qt::Key_Down);
    }
    EXPECT_EQ(DiceChecks(), std::vector<bool>(5, false));
    Spoken();
    Key(Qt::Key_Return);
    EXPECT_EQ(Spoken(), (Lines{Say(kNoDice), Say("3")}));
    EXPECT_EQ(Screen().Game().RollNumber.value(), 5);

    // Scoring starts the next turn at roll 1 with five new dice.
    ToScoreList();
    Key(Qt::Key_Return);
    EXPECT_EQ(Spoken(), (Lines{Say("Score "), Say("Roll number  1"), Say("Your dice ")}));
    EXPECT_EQ(DiceRows(), (Lines{"4", "4", "4", "4", "4"}));
    EXPECT_EQ(Screen().Game().RollNumber.value(), 1);
}

TEST_F(TurnRules, RollButtonMovesFocusToTheDiceList) {
    StartWith({1, 2, 3, 4, 5, 6});
    Key(Qt::Key_Space);  // no row is current yet: Space toggles nothing
    Key(Qt::Key_Down);
    EXPECT_EQ(Screen().lstDice.ListIndex(), 0);
    Key(Qt::Key_Space);
    Spoken();
    QTest::mouseClick(&Screen().btnRollDice, Qt::LeftButton);
    EXPECT_EQ(Spoken(), (Lines{Say("Roll number  2"), Say("Your dice ")}));
    EXPECT_EQ(DiceRows(), (Lines{"6", "2", "3", "4", "5"}));
    EXPECT_EQ(Screen().lstDice.ListIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), &Screen().lstDice);
}

TEST_F(TurnRules, ScoreRefusalsChangeNothing) {
    StartWith({2, 2, 2, 5, 6, 1, 1, 1, 1, 1});
    // No current row in the score list: the button is pressed with the mouse.
    QTest::mouseClick(&Screen().btnScoreDice, Qt::LeftButton);
    EXPECT_EQ(Spoken(), (Lines{Say("You must select a scoring category before clicking this button. ")}));

    const std::string notValid =
        "This is not a valid scoring category.  This score will be totaled by the program.";
    for (const int row : {13, 14, 17}) {
        Screen().lstDice.SetFocus();
        ToScoreList();
        Keys(Qt::Key_Down, row);
        Spoken();
        Key(Qt::Key_Return);
        EXPECT_EQ(Spoken(), (Lines{Say(notValid)})) << "row " << row;
    }
    EXPECT_EQ(DiceRows(), (Lines{"2", "2", "2", "5", "6"}));

    // Score Twos, then try Twos again on the next turn.
    Screen().lstDice.SetFocus();
    ToScoreList();
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    ToScoreList();
    Key(Qt::Key_Down);
    Spoken();
    const Lines card = ScoreRows();
    Key(Qt::Key_Return);
    EXPECT_EQ(Spoken(), (Lines{Say("This score is closed.  Please choose another scoring category.")}));
    EXPECT_EQ(card[1], "Twos: 6");
    EXPECT_EQ(ScoreRows(), card);
    EXPECT_EQ(DiceRows(), (Lines{"1", "1", "1", "1", "1"}));
    EXPECT_EQ(Screen().Model().TurnsScored().value(), 1);
    EXPECT_TRUE(Boxes().empty());
}

// After a scoring the card is written anew and, as when it was refilled from empty, no row is
// current: the button pressed with the mouse asks for a category instead of scoring a row again.
TEST_F(TurnRules, AfterAScoringNoScoreRowIsCurrent) {
    StartWith({2, 2, 2, 5, 6, 1, 1, 1, 1, 1});
    ScoreRow(1);
    EXPECT_EQ(ScoreRows()[1], "Twos: 6");
    EXPECT_EQ(ScoreRows().size(), 18U);
    EXPECT_EQ(Screen().lstScore.ListIndex(), -1);
    Spoken();
    QTest::mouseClick(&Screen().btnScoreDice, Qt::LeftButton);
    EXPECT_EQ(Spoken(), (Lines{Say("You must select a scoring category before clicking this button. ")}));
}

TEST_F(TurnRules, TopAndBottomOfTheDiceList) {
    StartWith({4, 2, 3, 5, 6});
    struct Case {
        int row;  // -1: no current row
        int key;
        Qt::KeyboardModifiers modifiers;
        Lines spoken;
    };
    const Case cases[] = {
        {-1, Qt::Key_Up, Qt::NoModifier, {}},
        {-1, Qt::Key_Down, Qt::NoModifier, {}},
        {0, Qt::Key_Up, Qt::NoModifier, {Stop, Say("4 top")}},
        {0, Qt::Key_Up, Qt::ShiftModifier, {Stop, Say("4 top")}},
        {4, Qt::Key_Down, Qt::NoModifier, {Stop, Say("6 bottom")}},
        {4, Qt::Key_Down, Qt::ShiftModifier, {Stop, Say("6 bottom")}},
        {2, Qt::Key_Up, Qt::NoModifier, {}},
        {2, Qt::Key_Down, Qt::NoModifier, {}},
        {2, Qt::Key_Home, Qt::NoModifier, {}},
        {2, Qt::Key_End, Qt::NoModifier, {}},
    };
    for (const Case& c : cases) {
        Screen().lstDice.SetListIndex(c.row);
        Spoken();
        Key(c.key, c.modifiers);
        EXPECT_EQ(Spoken(), c.spoken) << "row " << c.row << " key " << c.key;
    }
    // The top and bottom stay where they are.
    Screen().lstDice.SetListIndex(0);
    Key(Qt::Key_Up);
    EXPECT_EQ(Screen().lstDice.ListIndex(), 0);
}

TEST_F(TurnRules, SelectAllAndStatusFromEitherList) {
    StartWith({1, 2, 3, 4, 5});
    const Lines selectAll{Stop, Stop, Say("All dice selected, press enter to roll all dice.  ")};
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Spoken(), selectAll);
    EXPECT_EQ(DiceRows(), (Lines{"1 Selected", "2 Selected", "3 Selected", "4 Selected", "5 Selected"}));
    Key(Qt::Key_A, Qt::ControlModifier);  // again: still checked, said again
    EXPECT_EQ(Spoken(), selectAll);
    EXPECT_EQ(DiceChecks(), std::vector<bool>(5, true));

    Key(Qt::Key_F2);
    EXPECT_EQ(Spoken(), (Lines{Stop, Say("Roll number  1")}));
    ToScoreList();
    Spoken();
    Key(Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(Spoken(), (Lines{Stop, Say("Roll number  1")}));
    EXPECT_EQ(Screen().lstScore.ListIndex(), 0);
    Screen().mnuOptionsStatus.PerformClick();
    EXPECT_EQ(Spoken(), (Lines{Stop, Say("Roll number  1")}));
}

TEST_F(TurnRules, CheckingARowKeepsTheCurrentRow) {
    StartWith({1, 2, 3, 4, 5});
    Screen().lstDice.SetListIndex(4);
    Screen().lstDice.SetSelected(2, true);
    EXPECT_EQ(DiceRows(), (Lines{"1", "2", "3 Selected", "4", "5"}));
    EXPECT_EQ(Screen().lstDice.ListIndex(), 4);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    Key(Qt::Key_Space);  // unchecks row 2
    EXPECT_EQ(DiceRows(), (Lines{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Screen().lstDice.ListIndex(), 2);
    EXPECT_TRUE(Spoken().empty());
}

TEST_F(TurnRules, DieClicksCheckOnTheFaceOnly) {
    StartWith({6, 5, 4, 3, 2, 1});
    site::ControlSite& site = Screen().DieSite(3);
    const QPoint face(site.width() / 2, site.height() / 2);
    ClickDie(3, QPoint(1, 1));  // beside the silhouette, in the corner the mask leaves clear
    EXPECT_EQ(DiceChecks(), std::vector<bool>(5, false));
    ClickDie(3, face);
    EXPECT_EQ(DiceRows(), (Lines{"6", "5", "4 Selected", "3", "2"}));
    ClickDie(3, face);  // a click never unchecks
    EXPECT_EQ(DiceChecks(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_TRUE(Spoken().empty());
    EXPECT_EQ(QApplication::focusWidget(), &Screen().lstDice);
    EXPECT_EQ(site.accessibleName().toStdString(), "Die 3, 4");

    // The clicked die is the one Enter rolls, and a die unchecked with Space is not rolled.
    ClickDie(5, face);
    Screen().lstDice.SetListIndex(4);
    Key(Qt::Key_Space);
    EXPECT_EQ(DiceChecks(), (std::vector<bool>{false, false, true, false, false}));
    Key(Qt::Key_Return);
    EXPECT_EQ(DiceRows(), (Lines{"6", "5", "1", "3", "2"}));
    EXPECT_EQ(Spoken(), (Lines{Say("Roll number  2"), Say("")}));
}

struct Confirmation {
    const char* name;
    std::function<void(GameScreen&)> command;
    const char* prompt;
    int answer;
    bool closes;
};

class Confirmations : public TurnRules, public ::testing::WithParamInterface<Confirmation> {};

const std::string kNewGamePrompt =
    "There is already a game in progress.\r\nAre you sure you want to start a new game?\r\n";
const std::string kExitPrompt =
    "There is a game in progress.\r\nAre you sure you want to exit the program?\r\n";

TEST_P(Confirmations, AskWhileAGameIsInProgress) {
    const Confirmation& c = GetParam();
    StartWith({1, 2, 3, 4, 5, 6, 6, 6, 6, 6});
    Screen().lstDice.SetListIndex(1);
    answers.push_back(c.answer);
    c.command(Screen());
    const std::vector<ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, c.prompt);
    EXPECT_EQ(boxes[0].title, "Accessible Quintor");
    EXPECT_EQ(boxes[0].buttons, forms::vbYesNo);
    EXPECT_EQ(boxes[0].icon, forms::vbQuestion);
    EXPECT_EQ(Screen().isVisible(), !c.closes);
    const Lines spoken = Spoken();
    if (c.prompt == kNewGamePrompt && c.answer == forms::vbNo) {
        EXPECT_EQ(spoken, (Lines{Stop, Say(" your dice 2")}));
    } else if (c.prompt == kNewGamePrompt) {
        EXPECT_EQ(spoken.back(), Say("Roll number  1"));
        EXPECT_EQ(DiceRows(), (Lines{"6", "6", "6", "6", "6"}));
    } else {
        EXPECT_EQ(spoken, (Lines{Stop}));  // the exit question silences first, then nothing
    }
    if (!c.closes) {
        EXPECT_TRUE(Screen().Model().GameInProgress());
    }
}

INSTANTIATE_TEST_SUITE_P(
    NewGameAndExit, Confirmations,
    ::testing::Values(Confirmation{"NewGameShortcutNo",
                                   [](GameScreen&) {
                                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_N,
                                                       Qt::ControlModifier);
                                   },
                                   kNewGamePrompt.c_str(), forms::vbNo, false},
                      Confirmation{"NewGameMenuYes", [](GameScreen& s) { s.mnuGameNew.PerformClick(); },
                                   kNewGamePrompt.c_str(), forms::vbYes, false},
                      Confirmation{"ExitMenuNo", [](GameScreen& s) { s.mnuGameExit.PerformClick(); },
                                   kExitPrompt.c_str(), forms::vbNo, false},
                      Confirmation{"ExitMenuYes", [](GameScreen& s) { s.mnuGameExit.PerformClick(); },
                                   kExitPrompt.c_str(), forms::vbYes, true},
                      Confirmation{"CloseBoxNo", [](GameScreen& s) { s.close(); }, kExitPrompt.c_str(),
                                   forms::vbNo, false},
                      Confirmation{"CloseBoxYes", [](GameScreen& s) { s.close(); }, kExitPrompt.c_str(),
                                   forms::vbYes, true}),
    [](const ::testing::TestParamInfo<Confirmation>& param) { return std::string(param.param.name); });

TEST_F(TurnRules, ExitClosesOtherLoadedWindowsFirst) {
    StartWith({1, 2, 3, 4, 5});
    frmAbout about;
    about.Load();
    answers.push_back(forms::vbYes);
    Screen().mnuGameExit.PerformClick();
    EXPECT_FALSE(about.Loaded());
    EXPECT_FALSE(Screen().Loaded());
    EXPECT_TRUE(forms::Forms().empty());
    Boxes();
}

TEST_F(TurnRules, AboutWindowShowsTitleAndVersionAndClosesWithEnterOrEscape) {
    StartWith({1, 2, 3, 4, 5});
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        std::string title;
        std::string version;
        std::string caption;
        WhenModal([&, key](forms::Form& form) {
            auto& about = dynamic_cast<frmAbout&>(form);
            caption = about.Caption();
            title = about.lblTitle.Caption();
            version = about.lblVersion.Caption();
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        });
        Screen().mnuHelpAbout.PerformClick();
        EXPECT_EQ(caption, "About Accessible Quintor");
        EXPECT_EQ(title, "About Accessible Quintor");
        EXPECT_EQ(version, "Version 1.0.0");
        EXPECT_EQ(forms::Forms().size(), 1u) << "the About window is unloaded again";
    }
    // Help Topics with no viewer registered says why (each reason's text: ExitHelpAndReports).
    Screen().mnuHelpContents.PerformClick();
    const std::vector<ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt.rfind("Help cannot be opened. ", 0), 0u) << boxes[0].prompt;
}

}  // namespace
