// The final score sheet of a game without any bonus, row by row as the player reads it, and the
// keys it does not answer.
#include "GameFixture.h"

#include <forms/ListBox.h>
#include <forms/MsgBox.h>

#include <QApplication>

namespace {

class FinalSheet : public GameFixture {};

TEST_F(FinalSheet, AGameWithoutBonusesShowsBothBonusRowsAsZero) {
    // 1 2 3 4 6 every turn: a small straight and no pair, no Quintor, 16 in the upper section.
    std::vector<int> faces;
    for (int turn = 0; turn < 13; ++turn) {
        faces.insert(faces.end(), {1, 2, 3, 4, 6});
    }
    ScriptDice(faces);
    ASSERT_EQ(Start(), 0);
    for (int row = 0; row < 12; ++row) {
        ScoreRow(row);
    }
    Lines sheet;
    bool stayedOpen = false;
    WhenModal([&](forms::Form& form) {
        auto* list = dynamic_cast<forms::ListBox*>(QApplication::focusWidget());
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->ListCount(); ++i) {
            sheet.push_back(list->List(i));
        }
        Spoken();
        // No cancel button: Escape leaves the sheet open; F2 is the main window's, not the sheet's.
        Key(Qt::Key_Escape);
        Key(Qt::Key_F2);
        stayedOpen = form.isVisible();
        EXPECT_TRUE(Spoken().empty()) << "a key on the sheet spoke";
        Key(Qt::Key_Return);
    });
    answers.push_back(forms::vbNo);
    ScoreRow(12);

    EXPECT_TRUE(stayedOpen) << "Escape closed the score sheet";
    EXPECT_EQ(sheet, (Lines{"Ones: 1", "Twos: 2", "Threes: 3", "Fours: 4", "Fives: 0", "Sixes: 6",
                            "3 of a kind: 0", "4 of a kind: 0", "Full house: 0", "Small straight: 30",
                            "Large straight: 0", "Quintor: 0", "Chance: 16", "Quintor Bonus: 0",
                            "Lower Total: 46", "Upper Bonus: 0", "Upper Total: 16", "Grand total: 62"}));
    const std::vector<ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "Do you want to play again?\r\n");
}

}  // namespace
