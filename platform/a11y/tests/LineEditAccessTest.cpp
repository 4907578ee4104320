// What a screen reader reads of a line edit through our interface: the whole text as one
// attribute run (the toolkit's empty runs make a reader drop the last character), and otherwise
// the same role, name, value, states and text as the toolkit's own.
#include "a11y/LineEditAccess.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "a11y_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The application exists before the fixture's widgets.
struct WithApplication {
    WithApplication() { App(); }
};

class LineEditAccess : public ::testing::Test, WithApplication {
protected:
    void SetUp() override {
        label = new QLabel("&Are you sure you want to remove the following software:", &window);
        edit = new QLineEdit("Quintor Check Program", &window);
        label->setBuddy(edit);
        edit->setReadOnly(true);
        window.show();
    }
    QAccessibleInterface* Edit() { return QAccessible::queryAccessibleInterface(edit); }

    QWidget window;
    QLabel* label = nullptr;
    QLineEdit* edit = nullptr;
};

TEST_F(LineEditAccess, TheWholeTextIsOneAttributeRunAtEveryOffset) {
    // A reader asked before the edit opted in, and got the toolkit's interface.
    ASSERT_NE(Edit(), nullptr);
    a11y::UseLineEditAccess(*edit);
    QAccessibleTextInterface* text = Edit()->textInterface();
    ASSERT_NE(text, nullptr);
    for (const int offset : {0, 5, 20, 21}) {
        int start = -2;
        int end = -2;
        text->attributes(offset, &start, &end);
        EXPECT_EQ(start, 0) << "offset " << offset;
        EXPECT_EQ(end, 21) << "offset " << offset;
    }
    int start = 0;
    int end = 0;
    text->attributes(22, &start, &end);
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, -1);
}

TEST_F(LineEditAccess, ReadsLikeTheToolkitsOwn) {
    a11y::UseLineEditAccess(*edit);
    QAccessibleInterface* box = Edit();
    EXPECT_EQ(box->role(), QAccessible::EditableText);
    EXPECT_EQ(box->text(QAccessible::Name), "Are you sure you want to remove the following software:");
    EXPECT_EQ(box->text(QAccessible::Value), "Quintor Check Program");
    EXPECT_TRUE(box->state().readOnly);
    box->setText(QAccessible::Value, "changed");
    EXPECT_EQ(edit->text(), "Quintor Check Program") << "a read-only box takes no text from a reader";

    QAccessibleTextInterface* text = box->textInterface();
    EXPECT_EQ(text->characterCount(), 21);
    EXPECT_EQ(text->text(8, 13), "Check");
    int start = 0;
    int end = 0;
    EXPECT_EQ(text->textAtOffset(21, QAccessible::LineBoundary, &start, &end), "Quintor Check Program");
    EXPECT_EQ(text->textAtOffset(9, QAccessible::WordBoundary, &start, &end), "Check");
    text->setCursorPosition(3);
    EXPECT_EQ(edit->cursorPosition(), 3);
    text->setSelection(0, 8, 13);
    ASSERT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(edit->selectedText(), "Check");
    EXPECT_EQ(start, 8);
    EXPECT_EQ(end, 13);
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);

    // A label changed later names the box from then on (the uninstaller's progress line).
    label->setText("Removing software. Please wait...");
    EXPECT_EQ(box->text(QAccessible::Name), "Removing software. Please wait...");
}

TEST_F(LineEditAccess, APasswordIsNotRead) {
    a11y::UseLineEditAccess(*edit);
    edit->setEchoMode(QLineEdit::Password);
    EXPECT_EQ(Edit()->text(QAccessible::Value), "");
    EXPECT_EQ(Edit()->textInterface()->characterCount(), 0);
    EXPECT_TRUE(Edit()->state().passwordEdit);
}

TEST_F(LineEditAccess, OtherLineEditsKeepTheToolkitsInterface) {
    QLineEdit other("plain", &window);
    a11y::UseLineEditAccess(*edit);
    int start = 0;
    int end = 0;
    QAccessible::queryAccessibleInterface(&other)->textInterface()->attributes(2, &start, &end);
    EXPECT_EQ(end, start) << "the toolkit's own, with its empty run";
}

}  // namespace
