// What a screen reader's bridge receives from a check list. Runs with the accessibility bus up
// (see with-accessibility-bus.sh): only then does the toolkit make interfaces while widgets are
// built and deliver events.
#include "DiceForm.h"
#include "TestApplication.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QTest>

#include <memory>
#include <vector>

namespace forms {
namespace {

std::vector<QAccessibleInterface*> g_checkedChanges;

void RecordCheckedChanges(QAccessibleEvent* event) {
    if (event->type() == QAccessible::StateChanged &&
        static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked) {
        g_checkedChanges.push_back(event->accessibleInterface());
    }
}

class AccessibilityEvents : public testing::WindowTest {
protected:
    void SetUp() override {
        // The bridge connects to the accessibility bus after the application has started.
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }))
            << "no accessibility bridge is listening";
        form = std::make_unique<testing::DiceForm>();
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->dice->SetFocus();
        g_checkedChanges.clear();
        m_previous = QAccessible::installUpdateHandler(&RecordCheckedChanges);
    }
    void TearDown() override {
        QAccessible::installUpdateHandler(m_previous);
        if (form) {
            form->Unload();
        }
    }

    QAccessibleInterface* Row(int index) {
        return QAccessible::queryAccessibleInterface(form->dice)->child(index);
    }

    std::unique_ptr<testing::DiceForm> form;  // built while the bridge listens
    QAccessible::UpdateHandler m_previous = nullptr;
};

TEST_F(AccessibilityEvents, AListBuiltWhileAReaderListensStillHasCheckableRows) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(form->dice);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_NE(list->child(0), nullptr);
    EXPECT_TRUE(list->child(0)->state().checkable);
}

TEST_F(AccessibilityEvents, EachToggleSendsOneCheckedChangeForTheToggledRowOnly) {
    form->dice->SetSelected(0, true);
    form->dice->SetListIndex(2);
    QTest::keyClick(form->dice, Qt::Key_Space);  // checks row 2; the rebuild checks 0 and 2 again
    QTest::keyClick(form->dice, Qt::Key_Space);  // unchecks row 2; the rebuild checks 0 again
    ASSERT_EQ(g_checkedChanges.size(), 3u);
    EXPECT_EQ(g_checkedChanges[0], Row(0));
    EXPECT_EQ(g_checkedChanges[1], Row(2));
    EXPECT_EQ(g_checkedChanges[2], Row(2));
    EXPECT_TRUE(Row(0)->state().checked);
    EXPECT_FALSE(Row(2)->state().checked);
}

}  // namespace
}  // namespace forms
