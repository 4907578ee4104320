// A single-selection list's current row is its one selected row, and screen readers see it so:
// the plain list box and the check list, however the row became current; and a list that gets
// the focus tells them, after itself, that its current row has it. Runs with the accessibility
// bus up, as the toolkit keeps a plain list's row interfaces up to date only while a reader
// listens.
#include "DiceForm.h"
#include "TestApplication.h"
#include "forms/ListBox.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace forms {
namespace {

// A form with both kinds of list, five rows each.
class TwoListsForm : public testing::DiceForm {
public:
    TwoListsForm() {
        score = new ListBox(*this, "lstScore");
        score->Move(2500, 100, 2000, 1860);
        score->SetAccessibleName("Score");
        for (const char* label : {"Ones: ", "Twos: ", "Threes: ", "Fours: ", "Fives: "}) {
            score->AddItem(label);
        }
    }
    ListBox* score;
};

struct Step {
    const char* what;
    std::function<void(ListBox&)> act;
    int current;  // the row expected current, and so the one selected row (-1: none)
};

void Press(ListBox& list, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&list, static_cast<Qt::Key>(key), modifiers);
}

void CtrlClick(ListBox& list, int row) {
    const QRect box = list.visualItemRect(list.item(row));
    // Beside the check box, on the row's text.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      QPoint(box.right() - 4, box.center().y()));
}

// Each step runs after the ones before it, on the same list.
const std::vector<Step> kSteps = {
    {"ListIndex 2", [](ListBox& l) { l.SetListIndex(2); }, 2},
    {"Down", [](ListBox& l) { Press(l, Qt::Key_Down); }, 3},
    {"Ctrl+Space on the current row", [](ListBox& l) { Press(l, Qt::Key_Space, Qt::ControlModifier); }, 3},
    {"Ctrl+Down", [](ListBox& l) { Press(l, Qt::Key_Down, Qt::ControlModifier); }, 4},
    {"Home", [](ListBox& l) { Press(l, Qt::Key_Home); }, 0},
    {"Ctrl+click on the current row", [](ListBox& l) { CtrlClick(l, 0); }, 0},
    {"ListIndex 0 again", [](ListBox& l) { l.SetListIndex(0); }, 0},
    {"the current row removed", [](ListBox& l) { l.RemoveItem(0); }, 0},
    {"a row added before it", [](ListBox& l) { l.AddItem("new", 0); }, 1},
    {"ListIndex -1", [](ListBox& l) { l.SetListIndex(-1); }, -1},
    {"ListIndex 1 after none", [](ListBox& l) { l.SetListIndex(1); }, 1},
    {"cleared", [](ListBox& l) { l.Clear(); }, -1},
};

class ListSelection : public testing::WindowTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }))
            << "no accessibility bridge is listening";
        form = std::make_unique<TwoListsForm>();
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        List().SetFocus();
    }
    void TearDown() override {
        if (form) {
            form->Unload();
        }
    }

    ListBox& List() { return GetParam() ? static_cast<ListBox&>(*form->dice) : *form->score; }
    ListBox& Other() { return GetParam() ? *form->score : static_cast<ListBox&>(*form->dice); }

    std::unique_ptr<TwoListsForm> form;  // built while the bridge listens
};

TEST_P(ListSelection, TheCurrentRowIsTheOneSelectedRowForScreenReadersToo) {
    ListBox& list = List();
    ASSERT_TRUE(list.hasFocus());
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(view, nullptr);
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.what);
        step.act(list);
        EXPECT_EQ(list.ListIndex(), step.current);
        std::vector<int> selected;
        for (int row = 0; row < list.ListCount(); ++row) {
            if (list.item(row)->isSelected()) {
                selected.push_back(row);
            }
            QAccessibleInterface* child = view->child(row);
            ASSERT_NE(child, nullptr);
            const bool current = row == step.current;
            EXPECT_EQ(child->state().selected, current) << "row " << row;
            EXPECT_EQ(child->state().focused, current) << "row " << row;
        }
        EXPECT_EQ(selected, step.current == -1 ? std::vector<int>{} : std::vector<int>{step.current});
    }
}

std::vector<std::pair<QObject*, int>> g_focusEvents;  // object, child (-1: the object itself)

void RecordFocus(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Focus) {
        g_focusEvents.emplace_back(event->object(), event->child());
    }
}

TEST_P(ListSelection, FocusArrivingTellsReadersTheCurrentRowAfterTheList) {
    ListBox& list = List();
    Other().SetFocus();
    list.SetListIndex(3);
    // The game's way: the GotFocus handler makes row 0 current while focus arrives.
    list.GotFocus = [&list] { list.SetListIndex(0); };
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(&RecordFocus);
    g_focusEvents.clear();
    list.SetFocus();
    QTest::qWait(50);
    const auto arrival = g_focusEvents;

    // Arriving with no current row, the list is the last to have the focus.
    Other().SetFocus();
    list.GotFocus = nullptr;
    list.SetListIndex(-1);
    g_focusEvents.clear();
    list.SetFocus();
    QTest::qWait(50);
    const auto empty = g_focusEvents;
    QAccessible::installUpdateHandler(previous);

    ASSERT_GE(arrival.size(), 2u);
    EXPECT_EQ(arrival.back(), std::make_pair(static_cast<QObject*>(&list), 0));
    const auto self = std::make_pair(static_cast<QObject*>(&list), -1);
    EXPECT_NE(std::find(arrival.begin(), arrival.end(), self), arrival.end());
    ASSERT_FALSE(empty.empty());
    EXPECT_EQ(empty.back(), self);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ListSelection, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& kind) {
                             return kind.param ? "CheckList" : "ListBox";
                         });

}  // namespace
}  // namespace forms
