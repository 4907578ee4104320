// The two switches of the Options menu: Speak Results (the dice after each roll, the points of
// each scoring) and Sound Effects (a sound for each roll, scoring, refusal, Quintor and the end of
// a game); their stored choices, their menu items, and that the game speaks as before without
// them.
#include "GameFixture.h"
#include "StoredSetting.h"

#include <forms/MsgBox.h>

#include <QApplication>

#include <functional>

namespace {

class ResultsAndSounds : public GameFixture {
protected:
    // The dice list's rows `rows` (from the top) marked with Space, then Enter to roll them.
    void RollRows(std::initializer_list<int> rows) {
        for (const int row : rows) {
            Screen().lstDice.SetListIndex(row);
            Key(Qt::Key_Space);
        }
        Spoken();
        Key(Qt::Key_Return);
    }
    // The last of the thirteen scorings, with the final sheet closed and no next game.
    void ScoreLastRowAndClose(int row) {
        WhenModal([this](forms::Form&) { Key(Qt::Key_Return); });
        answers.push_back(forms::vbNo);
        ScoreRow(row);
    }
};

TEST_F(ResultsAndSounds, SpeakResultsSaysTheDiceAfterEachRollAndEachScoring) {
    StoreChoice("SpeakResults", "On");
    StartWith({2, 3, 2, 3, 5, 3, 1, 1, 1, 1, 1, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 4, 6, 6, 1, 2});
    RollRows({4});
    EXPECT_EQ(Spoken(), (Lines{Say("Roll number  2"), Say("2, 3, 2, 3, 3"), Say("")}));

    ScoreRow(8);
    EXPECT_EQ(Spoken(), (Lines{Say("Score "), Say("Full house, 25 points. Total 25."), Say("Roll number  1"),
                               Say("1, 1, 1, 1, 1"), Say("Your dice ")}));
    ScoreRow(5);
    EXPECT_EQ(Spoken(), (Lines{Say("Score "), Say("Sixes, 0 points. Total 25."), Say("Roll number  1"),
                               Say("5, 5, 5, 5, 5"), Say("Your dice ")}));
    ScoreRow(11);
    EXPECT_EQ(Spoken(), (Lines{Say("Score "), Say("Quintor, 50 points. Total 75."), Say("Roll number  1"),
                               Say("5, 5, 5, 5, 5"), Say("Your dice ")}));
    ScoreRow(4);
    EXPECT_EQ(Spoken(), (Lines{Say("Score "), Say("Fives, 25 points. Quintor bonus, 100 points. Total 200."),
                               Say("Roll number  1"), Say("4, 6, 6, 1, 2"), Say("Your dice ")}));
    // One point is one.
    ScoreRow(0);
    EXPECT_EQ(Spoken().at(1), Say("Ones, 1 point. Total 201."));
}

TEST_F(ResultsAndSounds, SpeakResultsSaysTheLastScoringBeforeTheFinalSheet) {
    StoreChoice("SpeakResults", "On");
    std::vector<int> faces;
    for (int turn = 0; turn < 13; ++turn) {
        faces.insert(faces.end(), {1, 2, 3, 4, 5});
    }
    StartWith(faces);
    for (int row = 0; row < 12; ++row) {
        ScoreRow(row);
    }
    Spoken();
    ScoreLastRowAndClose(12);
    const Lines said = Spoken();
    ASSERT_GE(said.size(), 4u);
    // Upper 1+2+3+4+5, the straights 30 and 40, the chance 15.
    EXPECT_EQ(Lines(said.begin(), said.begin() + 4),
              (Lines{Say("Score "), Stop, Say("Chance, 15 points. Total 100."), Say(" The game is over.  Here is your final score sheet.  ")}));
}

TEST_F(ResultsAndSounds, WithoutSpeakResultsARollAndAScoringSayWhatTheyAlwaysSaid) {
    StartWith({2, 3, 2, 3, 5, 3, 1, 1, 1, 1, 1});
    EXPECT_FALSE(Screen().mnuOptionsResults.Checked());
    RollRows({4});
    EXPECT_EQ(Spoken(), (Lines{Say("Roll number  2"), Say("")}));
    ScoreRow(8);
    EXPECT_EQ(Spoken(), (Lines{Say("Score "), Say("Roll number  1"), Say("Your dice ")}));
}

TEST_F(ResultsAndSounds, TheMenuItemsTurnTheSwitchesOverAndKeepTheChoice) {
    StoreChoice("SoundEffects", "Off");
    StoreChoice("SpeakResults", "On");
    StartWith({1, 2, 3, 4, 5});
    EXPECT_TRUE(Screen().mnuOptionsResults.Checked());
    EXPECT_FALSE(Screen().mnuOptionsSounds.Checked());
    struct Step {
        forms::Menu* item;
        const char* value;
        const char* stored;
        const char* said;
    };
    const Step steps[] = {
        {&Screen().mnuOptionsResults, "SpeakResults", "Off", "Speak results off"},
        {&Screen().mnuOptionsResults, "SpeakResults", "On", "Speak results on"},
        {&Screen().mnuOptionsSounds, "SoundEffects", "On", "Sound effects on"},
        {&Screen().mnuOptionsSounds, "SoundEffects", "Off", "Sound effects off"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.said);
        step.item->PerformClick();
        EXPECT_EQ(step.item->Checked(), std::string(step.stored) == "On");
        EXPECT_EQ(ReadRawSetting(step.value), step.stored);
        EXPECT_EQ(Spoken(), (Lines{Stop, Say(step.said)}));
    }
    // A switch turned off is off at once: the next roll says only the design's words.
    Screen().mnuOptionsResults.PerformClick();
    Spoken();
    RollRows({0});
    EXPECT_EQ(Spoken(), (Lines{Say("Roll number  2"), Say("")}));
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(ResultsAndSounds, EachEventHasItsSound) {
    // Start 1 2 3 4 5; rolls of die 1: 6, 6; then 5 5 5 5 5 for the Quintor, 6 6 6 4 4 for the
    // full house, and 1 2 3 4 5 for the rest.
    StartWith({1, 2, 3, 4, 5, 6, 6, 5, 5, 5, 5, 5, 6, 6, 6, 4, 4, 1, 2, 3, 4, 5});
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<GameSound> heard;
    };
    const Step steps[] = {
        {"a roll with no die marked", [&] { Key(Qt::Key_Return); }, {GameSound::Refusal}},
        {"a roll", [&] { RollRows({0}); }, {GameSound::Roll}},
        {"the last roll", [&] { RollRows({0}); }, {GameSound::Roll}},
        {"a roll with none left", [&] { RollRows({0}); }, {GameSound::Refusal}},
        {"a scoring", [&] { ScoreRow(0); }, {GameSound::Score}},
        {"a category already scored", [&] { ScoreRow(0); }, {GameSound::Refusal}},
        {"a total row", [&] { ScoreRow(15); }, {GameSound::Refusal}},
        {"a Quintor", [&] { ScoreRow(11); }, {GameSound::Quintor}},
        {"a full house", [&] { ScoreRow(8); }, {GameSound::Score}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (QApplication::focusWidget() != &Screen().lstDice) {
            Screen().lstDice.SetFocus();
        }
        Sounds();
        step.act();
        EXPECT_EQ(Sounds(), step.heard);
    }
    for (const int row : {1, 2, 3, 4, 5, 6, 7, 9, 10}) {
        Screen().lstDice.SetFocus();
        ScoreRow(row);
    }
    Sounds();
    Screen().lstDice.SetFocus();
    ScoreLastRowAndClose(12);
    EXPECT_EQ(Sounds(), (std::vector<GameSound>{GameSound::GameOver}));
}

TEST_F(ResultsAndSounds, NoSoundWhileSoundEffectsIsOff) {
    StoreChoice("SoundEffects", "Off");
    StartWith({1, 2, 3, 4, 5});
    Key(Qt::Key_Return);  // refused
    RollRows({0});
    ScoreRow(0);
    Screen().lstDice.SetFocus();
    ScoreRow(0);  // refused
    EXPECT_TRUE(Sounds().empty());
    // And on again from the menu.
    Screen().mnuOptionsSounds.PerformClick();
    Screen().lstDice.SetFocus();
    RollRows({0});
    EXPECT_EQ(Sounds(), (std::vector<GameSound>{GameSound::Roll}));
}

}  // namespace
