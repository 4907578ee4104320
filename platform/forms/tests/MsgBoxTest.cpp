#include "TestApplication.h"
#include "forms/Application.h"
#include "forms/Err.h"
#include "forms/MsgBox.h"
#include "forms/MsgBoxPrompt.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QMessageBox>
#include <QTest>

#include <optional>
#include <string>

namespace forms {
namespace {

// What the hook saw of one box, and the answer it gave.
struct Seen {
    std::string prompt;
    std::string title;
    int buttons = -1;
    int icon = -1;
    QString shownText;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    QAccessible::Role role = QAccessible::NoRole;
    long pressError = 0;
};

class MessageBoxes : public testing::WindowTest {
protected:
    void SetUp() override { App.SetTitle("Accessible Quintor"); }
    void TearDown() override {
        SetMsgBoxHook({});
        App.SetTitle("");
    }

    // Shows a box whose hook first tries `wrong` (a button the box lacks, 0 for none), then
    // presses `answer`.
    int Show(const std::string& prompt, int style, const std::optional<std::string>& title, int answer,
             int wrong = 0) {
        SetMsgBoxHook([this, answer, wrong](MsgBoxPrompt& box) {
            seen = Seen{box.Prompt(),
                        box.Title(),
                        box.Buttons(),
                        box.Icon(),
                        box.Box().text(),
                        box.Box().icon(),
                        QAccessible::queryAccessibleInterface(&box.Box())->role()};
            if (wrong) {
                try {
                    box.Press(wrong);
                } catch (const Err& err) {
                    seen.pressError = err.Number();
                }
            }
            box.Press(answer);
        });
        return MsgBox(prompt, style, title);
    }

    Seen seen;
};

TEST_F(MessageBoxes, TheHookAnswersTheRealBoxAndGetsItsButtonsResult) {
    struct Case {
        int style;
        int answer;
        int buttons;
        int icon;
        QMessageBox::Icon shownIcon;
    };
    const Case cases[] = {
        {vbOKOnly, vbOK, vbOKOnly, 0, QMessageBox::NoIcon},
        {vbOKOnly | vbInformation, vbOK, vbOKOnly, vbInformation, QMessageBox::Information},
        {vbYesNo | vbQuestion, vbYes, vbYesNo, vbQuestion, QMessageBox::Question},
        {vbYesNo | vbQuestion, vbNo, vbYesNo, vbQuestion, QMessageBox::Question},
        {vbOKCancel | vbExclamation, vbCancel, vbOKCancel, vbExclamation, QMessageBox::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style * 100 + c.answer);
        EXPECT_EQ(Show("Do you want to play again?\r\n", c.style, "Accessible Quintor", c.answer), c.answer);
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.shownIcon, c.shownIcon);
        EXPECT_EQ(seen.role, QAccessible::AlertMessage);
    }
}

TEST_F(MessageBoxes, LineEndsBecomeLineBreaksAndTheTitleDefaultsToTheApplications) {
    const std::string prompt =
        "There is a game in progress.\r\nAre you sure you want to exit the program?\r\n";
    Show(prompt, vbYesNo | vbQuestion, std::nullopt, vbNo);
    EXPECT_EQ(seen.prompt, prompt);
    EXPECT_EQ(seen.shownText, "There is a game in progress.\nAre you sure you want to exit the program?\n");
    EXPECT_EQ(seen.title, "Accessible Quintor");

    Show("x", vbOKOnly, "", vbOK);
    EXPECT_EQ(seen.title, "");
}

TEST_F(MessageBoxes, PressingAButtonTheBoxLacksRaisesAndLeavesTheBoxUp) {
    EXPECT_EQ(Show("Error: 6 Overflow in BeginGame()", vbOKOnly | vbInformation, std::nullopt, vbOK, vbYes),
              vbOK);
    EXPECT_EQ(seen.pressError, 5);
}

TEST_F(MessageBoxes, EscapeAndTheCloseRequestLeaveEveryBoxAsItsSafeButton) {
    // A box that stayed up on Escape took the keys that followed without a word; every box now
    // closes, a question as No.
    const struct {
        int style;
        int left;
    } cases[] = {
        {vbYesNo | vbQuestion, vbNo}, {vbOKCancel, vbCancel},        {vbOKOnly, vbOK},
        {vbYesNoCancel, vbCancel},    {vbAbortRetryIgnore, vbAbort}, {vbRetryCancel, vbCancel},
    };
    for (const auto& c : cases) {
        SetMsgBoxHook([](MsgBoxPrompt& prompt) { QTest::keyClick(&prompt.Box(), Qt::Key_Escape); });
        EXPECT_EQ(MsgBox("Do you want to play again?\r\n", c.style), c.left) << "Escape, style " << c.style;
        SetMsgBoxHook([](MsgBoxPrompt& prompt) { prompt.Box().close(); });
        EXPECT_EQ(MsgBox("Do you want to play again?\r\n", c.style), c.left) << "close, style " << c.style;
    }
}

TEST_F(MessageBoxes, AnUnknownStyleRaisesInvalidProcedureCall) {
    for (int style : {6, vbOKOnly | 80}) {
        try {
            MsgBox("x", style);
            ADD_FAILURE() << "no error for style " << style;
        } catch (const Err& err) {
            EXPECT_EQ(err.Number(), 5);
        }
    }
}

}  // namespace
}  // namespace forms
