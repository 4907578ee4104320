// Whole games through the real main window, played with keys alone: every announcement in order,
// both lists, the status line, the boxes, the joker rule and both bonuses, the final sheet and
// the play-again question.
#include "GameFixture.h"

#include <forms/MsgBox.h>

#include <QApplication>

#include <map>

namespace {

// One turn: the faces of the first roll, the dice rows checked with Space for a second roll and
// the faces they then show, and the score row Enter is pressed on.
struct Turn {
    std::vector<int> faces;
    std::vector<int> rerollRows;
    std::vector<int> rerollFaces;
    int row;
    std::string rowText;  // the score row once scored
};

const std::vector<Turn> kGame = {
    {{3, 3, 3, 3, 3}, {}, {}, 11, "Quintor: 50"},
    {{3, 3, 3, 3, 3}, {}, {}, 2, "Threes: 15"},           // bonus 100
    {{3, 3, 3, 3, 3}, {}, {}, 10, "Large straight: 40"},  // joker at full value, bonus 200
    {{1, 2, 3, 4, 6}, {4}, {5}, 9, "Small straight: 30"},
    {{2, 2, 3, 3, 3}, {}, {}, 8, "Full house: 25"},
    {{6, 6, 6, 6, 1}, {}, {}, 7, "4 of a kind: 25"},
    {{5, 5, 5, 2, 1}, {}, {}, 6, "3 of a kind: 18"},
    {{4, 4, 4, 1, 2}, {}, {}, 3, "Fours: 12"},
    {{5, 5, 5, 1, 2}, {}, {}, 4, "Fives: 15"},
    {{6, 6, 6, 1, 2}, {}, {}, 5, "Sixes: 18"},
    {{1, 1, 1, 2, 3}, {}, {}, 0, "Ones: 3"},
    {{2, 2, 2, 5, 6}, {}, {}, 1, "Twos: 6"},
    {{6, 5, 4, 4, 1}, {}, {}, 12, "Chance: 20"},
};

const Lines kFinalSheet = {
    "Ones: 3",
    "Twos: 6",
    "Threes: 15",
    "Fours: 12",
    "Fives: 15",
    "Sixes: 18",
    "3 of a kind: 18",
    "4 of a kind: 25",
    "Full house: 25",
    "Small straight: 30",
    "Large straight: 40",
    "Quintor: 50",
    "Chance: 20",
    "Quintor Bonus: 200",
    "Lower Total: 408",
    "Upper Bonus: 35",
    "Upper Total: 104",
    "Grand total: 512",
};

const Lines kNewGameSpeech = {Stop,
                              Stop,
                              Say("Press F1 for help "),
                              Say("Press F2 for status"),
                              Say("Press control A to select all dice "),
                              Say("Roll number  1")};

Lines OpenCard() {
    Lines rows(std::begin(ScoreLabels), std::end(ScoreLabels));
    rows[SlotQuintorBonus] = "Quintor Bonus: 0";
    return rows;
}

Lines Texts(const std::vector<int>& faces) {
    Lines rows;
    for (const int face : faces) {
        rows.push_back(std::to_string(face));
    }
    return rows;
}

std::vector<int> AllFaces(const std::vector<Turn>& game, const std::vector<int>& next) {
    std::vector<int> faces;
    for (const Turn& turn : game) {
        faces.insert(faces.end(), turn.faces.begin(), turn.faces.end());
        faces.insert(faces.end(), turn.rerollFaces.begin(), turn.rerollFaces.end());
    }
    faces.insert(faces.end(), next.begin(), next.end());
    return faces;
}

class FullGame : public GameFixture {
protected:
    // The score sheet's rows and current row, then Enter in its list.
    void ExpectSheetThenEnter(Lines* rows, int* current) {
        WhenModal([=, this](forms::Form& sheet) {
            auto* list = dynamic_cast<forms::ListBox*>(QApplication::focusWidget());
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(&list->Parent(), &sheet);
            EXPECT_EQ(sheet.Caption(), "Score sheet");
            for (int i = 0; i < list->ListCount(); ++i) {
                rows->push_back(list->List(i));
            }
            *current = list->ListIndex();
            Key(Qt::Key_Return);
        });
    }
};

TEST_F(FullGame, ThirteenTurnsThenPlayAgain) {
    ScriptDice(AllFaces(kGame, {1, 2, 3, 4, 5}));
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(Spoken(), kNewGameSpeech);
    EXPECT_EQ(ScoreRows(), OpenCard());
    EXPECT_EQ(Screen().txtStatus.Text(), "Roll number  1");

    Lines card = OpenCard();
    for (std::size_t t = 0; t < kGame.size(); ++t) {
        SCOPED_TRACE("turn " + std::to_string(t + 1));
        const Turn& turn = kGame[t];
        EXPECT_EQ(DiceRows(), Texts(turn.faces));
        std::vector<int> faces = turn.faces;
        if (!turn.rerollRows.empty()) {
            // Row 0 is current; walk down and check the rows to roll again.
            int at = 0;
            for (const int row : turn.rerollRows) {
                Keys(Qt::Key_Down, row - at);
                at = row;
                Key(Qt::Key_Space);
            }
            Lines selected = Texts(faces);
            for (const int row : turn.rerollRows) {
                selected[static_cast<std::size_t>(row)] += " Selected";
            }
            EXPECT_EQ(DiceRows(), selected);
            Key(Qt::Key_Return);
            for (std::size_t i = 0; i < turn.rerollRows.size(); ++i) {
                faces[static_cast<std::size_t>(turn.rerollRows[i])] = turn.rerollFaces[i];
            }
            // The new roll number, then the current row, which the rebuild left empty.
            EXPECT_EQ(Spoken(), (Lines{Say("Roll number  2"), Say("")}));
            EXPECT_EQ(DiceRows(), Texts(faces));
            EXPECT_EQ(DiceChecks(), std::vector<bool>(5, false));
            EXPECT_EQ(Screen().lstDice.ListIndex(), -1);
            EXPECT_EQ(Screen().txtStatus.Text(), "Roll number  2");
        }

        const bool last = t + 1 == kGame.size();
        Lines sheet;
        int sheetRow = -2;
        if (last) {
            ExpectSheetThenEnter(&sheet, &sheetRow);
            answers.push_back(forms::vbYes);
        }
        ScoreRow(turn.row);
        card[static_cast<std::size_t>(turn.row)] = turn.rowText;
        if (t == 1) {
            card[SlotQuintorBonus] = "Quintor Bonus: 100";
        } else if (t == 2) {
            card[SlotQuintorBonus] = "Quintor Bonus: 200";
        }
        if (!last) {
            EXPECT_EQ(Spoken(), (Lines{Say("Score "), Say("Roll number  1"), Say("Your dice ")}));
            EXPECT_EQ(ScoreRows(), card);
            EXPECT_EQ(Screen().lstDice.ListIndex(), 0);
            EXPECT_EQ(Screen().txtStatus.Text(), "Roll number  1");
            EXPECT_EQ(Screen().Model().TurnsScored().value(), static_cast<int>(t + 1));
            continue;
        }
        Lines ending{Say("Score "), Stop, Say(" The game is over.  Here is your final score sheet.  ")};
        ending.insert(ending.end(), kNewGameSpeech.begin(), kNewGameSpeech.end());
        EXPECT_EQ(Spoken(), ending);
        EXPECT_EQ(sheet, kFinalSheet);
        EXPECT_EQ(sheetRow, 17);
    }

    const std::vector<ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "Do you want to play again?\r\n");
    EXPECT_EQ(boxes[0].title, "Accessible Quintor");
    EXPECT_EQ(boxes[0].buttons, forms::vbYesNo);
    EXPECT_EQ(boxes[0].icon, forms::vbQuestion);

    // Yes started a game exactly like the first one.
    EXPECT_TRUE(Screen().Model().GameInProgress());
    EXPECT_FALSE(Screen().Model().GameEnded());
    EXPECT_EQ(Screen().Model().TurnsScored().value(), 0);
    EXPECT_EQ(ScoreRows(), OpenCard());
    EXPECT_EQ(DiceRows(), Texts({1, 2, 3, 4, 5}));
    EXPECT_EQ(Screen().txtStatus.Text(), "Roll number  1");
}

TEST_F(FullGame, PlayAgainNoClosesWithoutAnotherQuestion) {
    ASSERT_EQ(Start(), 0);
    for (int row = 0; row < 12; ++row) {
        ScoreRow(row);
    }
    Lines sheet;
    int sheetRow = -2;
    ExpectSheetThenEnter(&sheet, &sheetRow);
    answers.push_back(forms::vbNo);
    ScoreRow(12);

    EXPECT_EQ(sheetRow, 17);
    ASSERT_EQ(sheet.size(), 18u);
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        EXPECT_GT(sheet[i].size(), ScoreLabels[i].size()) << "row " << i << " has a value";
    }
    const std::vector<ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "Do you want to play again?\r\n");
    EXPECT_FALSE(Screen().Loaded());
    EXPECT_FALSE(Screen().isVisible());
    EXPECT_TRUE(forms::Forms().empty());
}

}  // namespace
