/*
 * Drives the check list inside DiceForm through code, keyboard, mouse and accessibility actions,
 * and checks that all of them end in the same events, marks and row texts. DiceForm answers a
 * check change by clearing and refilling the list, so these tests also show that the list survives
 * being rebuilt from within its own ItemCheck event. The fixture shows the form and waits until
 * its window is active before giving the list the focus, which the key tests and the focused state
 * depend on.
 */
#include "DiceForm.h"
#include "TestApplication.h"
#include "forms/CheckListBox.h"
#include "forms/Err.h"
#include "forms/Form.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>

#include <string>
#include <vector>

namespace forms {
namespace {

class CheckList : public testing::WindowTest {
protected:
    void SetUp() override {
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.dice->SetFocus();
    }
    void TearDown() override { form.Unload(); }

    QAccessibleInterface* Row(int index) {
        return QAccessible::queryAccessibleInterface(form.dice)->child(index);
    }

    testing::DiceForm form;
};

TEST_F(CheckList, EveryCheckChangeRaisesItemCheckAtOnceWithTheRow) {
    form.dice->SetListIndex(4);
    // One change logs row 2 twice: first for the change itself, then when Reload checks the row
    // again in the refilled list. The reloading flag keeps that second event from starting another
    // rebuild.
    form.dice->SetSelected(2, true);
    // The event came before SetSelected returned, and its rebuild kept the marks and the row.
    EXPECT_EQ(form.events, (std::vector<int>{2, 2}));
    EXPECT_EQ(form.Rows(), (std::vector<std::string>{"1", "2", "3 Selected", "4", "5"}));
    EXPECT_EQ(form.dice->ListIndex(), 4);

    form.events.clear();
    form.dice->SetSelected(2, true);  // already checked
    EXPECT_TRUE(form.events.empty());

    // Rows 2 and 4 are now both checked. Space on row 2 then clears that one, leaving only "5
    // Selected".
    QTest::keyClick(form.dice, Qt::Key_Space);  // row 4 is current
    form.dice->SetListIndex(2);
    QTest::keyClick(form.dice, Qt::Key_Space);
    EXPECT_EQ(form.Rows(), (std::vector<std::string>{"1", "2", "3", "4", "5 Selected"}));
    EXPECT_TRUE(form.dice->Selected(4));
    EXPECT_FALSE(form.dice->Selected(2));
}

TEST_F(CheckList, AClickTogglesOnTheBoxOnlyAndMakesTheRowCurrent) {
    const QRect row = form.dice->visualItemRect(form.dice->item(1));
    // A point 40 pixels right of the row's centre is well clear of the box, so the click moves the
    // current row and raises no event.
    QTest::mouseClick(form.dice->viewport(), Qt::LeftButton, {}, row.center() + QPoint(40, 0));
    EXPECT_EQ(form.dice->ListIndex(), 1);
    EXPECT_TRUE(form.events.empty());
    // The box sits at the row's left end, before the text.
    QTest::mouseClick(form.dice->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 10, row.center().y()));
    EXPECT_EQ(form.events, (std::vector<int>{1, 1}));
    EXPECT_TRUE(form.dice->Selected(1));
}

TEST_F(CheckList, OutOfRangeRowsRaiseTheRuntimesErrors) {
    // Gives the number of the Err raised, or 0 if the call returns normally.
    auto number = [](auto call) {
        try {
            call();
        } catch (const Err& err) {
            return err.Number();
        }
        return 0L;
    };
    // With five rows the valid indexes are 0 to 4. A bad row raises 381 from Selected and
    // SetSelected, but 380 from SetListIndex.
    EXPECT_EQ(number([&] { form.dice->Selected(5); }), 381);
    EXPECT_EQ(number([&] { form.dice->SetSelected(-1, true); }), 381);
    EXPECT_EQ(number([&] { form.dice->SetListIndex(5); }), 380);
    form.dice->SetListIndex(3);
    form.dice->Clear();
    EXPECT_EQ(form.dice->ListIndex(), -1);
    // Index 0 was valid a moment ago, but an empty list has no valid row to make current.
    EXPECT_EQ(number([&] { form.dice->SetListIndex(0); }), 380);
    // Rows added to the focused list leave it without a current row.
    form.dice->AddItem("6");
    QApplication::processEvents();
    EXPECT_EQ(form.dice->ListIndex(), -1);
    EXPECT_EQ(form.dice->Text(), "");
}

TEST_F(CheckList, RowsAreCheckBoxesWithTheirStateForScreenReaders) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(form.dice);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "Dice");
    EXPECT_EQ(list->childCount(), 5);

    form.dice->SetListIndex(3);
    form.dice->SetSelected(3, true);
    // Looked up after SetSelected, because the rebuild in its event has replaced the rows.
    QAccessibleInterface* row = Row(3);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::CheckBox);
    EXPECT_EQ(row->text(QAccessible::Name), "4 Selected");
    EXPECT_TRUE(row->state().checkable);
    EXPECT_TRUE(row->state().checked);
    EXPECT_TRUE(row->state().focused);
    EXPECT_EQ(list->indexOfChild(row), 3);
    // Pointers are compared, so the list must hand out the same interface for a row each time it
    // is asked.
    EXPECT_EQ(list->focusChild(), row);
    EXPECT_TRUE(Row(0)->state().checkable);
    EXPECT_FALSE(Row(0)->state().checked);
    EXPECT_FALSE(Row(0)->state().focused);

    // The reader's toggle action goes the same way as Space.
    auto* action = Row(0)->actionInterface();
    ASSERT_NE(action, nullptr);
    action->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(form.dice->Selected(0));
    EXPECT_EQ(Row(0)->text(QAccessible::Name), "1 Selected");
    EXPECT_TRUE(Row(0)->state().checked);

    // The list's own interface outlives its rows and reports the empty list through a zero count
    // and a null child.
    form.dice->Clear();
    EXPECT_EQ(list->childCount(), 0);
    EXPECT_EQ(list->child(0), nullptr);
}

}  // namespace
}  // namespace forms
