/*
 * Checks when a control announces that it has received the focus, and when it must stay silent.
 * FocusForm's controls append their names to one log, so a test clears the log, moves the focus
 * and compares the order of names. A first show or a move between controls counts as an
 * announcement; a window that merely becomes active again does not. The last test puts a plain
 * widget under the same rules through a HostedControl and then deletes it.
 */
#include "TestApplication.h"
#include "forms/CommandButton.h"
#include "forms/Form.h"
#include "forms/HostedControl.h"
#include "forms/ListBox.h"
#include "forms/MsgBox.h"
#include "forms/MsgBoxPrompt.h"

#include <gtest/gtest.h>
#include <QTest>

#include <string>
#include <vector>

namespace forms {
namespace {

// Two lists and a button, created out of tab order, each logging GotFocus.
class FocusForm : public Form {
public:
    // Tab order is lstDice (0), btnRollDice (1), lstScore (2), although lstScore is created first.
    // A form that went by creation order would therefore fail the tests.
    FocusForm() {
        score = Add<ListBox>("lstScore", 2, 2500);
        dice = Add<ListBox>("lstDice", 0, 100);
        roll = Add<CommandButton>("btnRollDice", 1, 5000);
        dice->AddItem("4");
        score->AddItem("Ones: ");
    }

    template <class C>
    C* Add(const char* name, int tabIndex, int left) {
        auto* control = new C(*this, name);
        control->Move(left, 100, 2000, 1000);
        control->SetTabIndex(tabIndex);
        // Captures the form and the control by pointer; the name is read when the event fires.
        control->GotFocus = [this, control] { log.push_back(control->Name()); };
        return control;
    }

    ListBox* dice;
    ListBox* score;
    CommandButton* roll;
    std::vector<std::string> log;
};

class GotFocus : public testing::WindowTest {
protected:
    void SetUp() override {
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void TearDown() override {
        // The hook is not part of the form, so it is cleared here even if a test stopped early;
        // otherwise it would answer message boxes in later tests.
        SetMsgBoxHook({});
        form.Unload();
    }

    FocusForm form;
};

TEST_F(GotFocus, FiresOnFirstShowForTheLowestTabIndex) {
    EXPECT_EQ(form.log, std::vector<std::string>{"lstDice"});
    EXPECT_EQ(form.ActiveControl(), form.dice);
    // Focus arriving in a list without a current row leaves it without one.
    EXPECT_EQ(form.dice->ListIndex(), -1);

    // Within Show already, before the window system has activated the window, and only once.
    FocusForm second;
    // Checked before and after activation: the event must come within Show, and the later
    // activation must not repeat it.
    second.Show();
    EXPECT_EQ(second.log, std::vector<std::string>{"lstDice"});
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
    EXPECT_EQ(second.log, std::vector<std::string>{"lstDice"});
    second.Unload();
}

TEST_F(GotFocus, FiresWhenFocusMovesBetweenControlsByTabClickOrSetFocus) {
    form.log.clear();
    // Starting at lstDice, two Tabs reach btnRollDice and lstScore, and Shift+Tab goes back to
    // btnRollDice. The click and the first SetFocus give the last two entries.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::mouseClick(form.dice->viewport(), Qt::LeftButton);
    form.score->SetFocus();
    form.score->SetFocus();  // already there: no move
    EXPECT_EQ(form.log,
              (std::vector<std::string>{"btnRollDice", "lstScore", "btnRollDice", "lstDice", "lstScore"}));
}

TEST_F(GotFocus, DoesNotFireWhenTheWindowIsActivatedAgain) {
    form.score->SetFocus();
    form.log.clear();

    // Set before the call, since MsgBox returns only once the box has been answered.
    SetMsgBoxHook([](MsgBoxPrompt& prompt) { prompt.Press(vbOK); });
    MsgBox("Roll number  2");
    // Keys go back to the window at once.
    EXPECT_EQ(QApplication::focusWidget(), form.score);

    Form other;
    other.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Events are processed after the other form has gone, so that a late focus change would still
    // reach the log before it is checked.
    other.Unload();
    QApplication::processEvents();

    EXPECT_TRUE(form.score->HasFocus());
    EXPECT_TRUE(form.log.empty()) << form.log.front();
    // A later move between controls is still announced.
    form.dice->SetFocus();
    EXPECT_EQ(form.log, std::vector<std::string>{"lstDice"});
}

TEST_F(GotFocus, AHostedWidgetTakesPartAsAControlUntilItGoes) {
    auto* die = new QWidget(&form.ClientArea());
    die->setFocusPolicy(Qt::StrongFocus);
    HostedControl& hosted = form.Host(*die, "PavaDice2");
    // Index 3 follows lstScore's 2, so one Tab from lstScore lands on the hosted widget.
    hosted.SetTabIndex(3);
    hosted.Move(6480, 500, 1290, 1545);
    hosted.GotFocus = [this] { form.log.push_back("PavaDice2"); };
    std::vector<int> keys;
    hosted.KeyDown = [&keys](Integer& keyCode, Integer) { keys.push_back(keyCode.value()); };
    form.log.clear();

    form.score->SetFocus();
    QTest::keyClick(form.score, Qt::Key_Tab);
    QTest::keyClick(die, Qt::Key_Space);
    EXPECT_EQ(form.log, (std::vector<std::string>{"lstScore", "PavaDice2"}));
    EXPECT_EQ(keys, std::vector<int>{32});
    // At 15 twips per pixel: 6480 / 15 = 432, 500 / 15 = 33.3, rounded to 33, 1290 / 15 = 86 and
    // 1545 / 15 = 103.
    EXPECT_EQ(die->geometry(), QRect(432, 33, 86, 103));

    const std::size_t controls = form.Controls().size();
    // The widget is deleted directly, without telling the form, which must still drop the control
    // from its list and forget it as the active one.
    delete die;
    EXPECT_EQ(form.Controls().size(), controls - 1);
    EXPECT_EQ(form.ActiveControl(), nullptr);
}

}  // namespace
}  // namespace forms
