// A dialog from a template as a screen reader reads it: the name box named by the line before
// it (also once that line has changed), its whole text, and a button that keeps its own caption
// and access key whatever text precedes it.
#include "afx/Dialog.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QAccessibleInterface* Reader(CDialog& dialog, int id) {
    return QAccessible::queryAccessibleInterface(dialog.GetDlgItem(id)->GetWidget());
}

TEST(DialogAccessibility, NameBoxAndButtonReadAsTheUserSeesThem) {
    CDialog dialog(103);
    ASSERT_TRUE(dialog.Create());
    dialog.GetDlgItem(1000)->SetWindowText("Quintor Check Program");

    QAccessibleInterface* box = Reader(dialog, 1000);
    EXPECT_EQ(box->role(), QAccessible::EditableText);
    EXPECT_TRUE(box->state().readOnly);
    EXPECT_EQ(box->text(QAccessible::Name), "Remove this program?");
    EXPECT_EQ(box->text(QAccessible::Value), "Quintor Check Program");
    int start = -2;
    int end = -2;
    box->textInterface()->attributes(20, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 21) << "the last letter belongs to the line a reader speaks";

    dialog.GetDlgItem(1005)->SetWindowText("Removing software. Please wait...");
    EXPECT_EQ(box->text(QAccessible::Name), "Removing software. Please wait...");

    QAccessibleInterface* yes = Reader(dialog, 1001);
    EXPECT_EQ(yes->role(), QAccessible::Button);
    EXPECT_EQ(yes->text(QAccessible::Name), "Yes");
    ASSERT_NE(yes->actionInterface(), nullptr);
    EXPECT_EQ(yes->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              QStringList{"Alt+Y"});
}

}  // namespace
