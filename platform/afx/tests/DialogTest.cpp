// Dialogs from templates: parsing, layout in dialog units, data exchange, the dialog keys, the
// system menu stand-in and the modal result.
#include "afx/DataExchange.h"
#include "afx/Dialog.h"
#include "afx/DialogUnits.h"
#include "afx/WinApp.h"
#include "testsupport/ModalWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr UINT kAboutCommand = 16;

class TestDialog final : public CDialog {
public:
    TestDialog() : CDialog(100) {}

    std::string m_name = "A program with a long name";
    BOOL m_check = TRUE;
    std::vector<std::string> commands;

    BOOL OnCommand(UINT id) override {
        commands.push_back("command " + std::to_string(id));
        if (id == 1001) {
            EndDialog(IDYES);
            return TRUE;
        }
        return CDialog::OnCommand(id);
    }
    void OnSysCommand(UINT id, LPARAM param) override {
        commands.push_back("system " + std::to_string(id));
        CDialog::OnSysCommand(id, param);
    }

protected:
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, 1000, m_name);
        DDX_Check(dx, 1003, m_check);
    }
};

// Runs `during` inside the dialog's modal loop, then returns DoModal's result.
INT_PTR RunModal(CDialog& dialog, std::function<void()> during) {
    AtModalLoopStart(std::move(during));
    return dialog.DoModal();
}

void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

using DialogTest = ::testing::Test;

TEST(DialogTemplate, ParsesEveryLineKind) {
    const auto t = ParseDialogTemplate(
        "# comment\n"
        "DIALOG 1, 2, 30, 40\r\n"
        "STYLE POPUP CAPTION SYSMENU MODALFRAME CENTER\n"
        "CAPTION \"Say \\\"hi\\\" \\\\ now\"\n"
        "FONT 9 \"Other Face\"\n"
        "ICON \"10\" 1004 14 15 18 20  # trailing comment\n"
        "EDITTEXT \"\" 1000 41 28 181 14 READONLY BORDER AUTOHSCROLL TABSTOP\n");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rect, (RECT{1, 2, 31, 42}));
    EXPECT_EQ(t->style, unsigned{DS_POPUP | DS_CAPTION | DS_SYSMENU | DS_MODALFRAME | DS_CENTER});
    EXPECT_EQ(t->caption, "Say \"hi\" \\ now");
    EXPECT_EQ(t->fontPoints, 9);
    EXPECT_EQ(t->fontFace, "Other Face");
    ASSERT_EQ(t->items.size(), 2u);
    EXPECT_EQ(t->items[0].kind, DialogItemKind::Icon);
    EXPECT_EQ(t->items[0].text, "10");
    EXPECT_EQ(t->items[0].id, 1004);
    EXPECT_EQ(t->items[0].rect, (RECT{14, 15, 32, 35}));
    EXPECT_EQ(t->items[1].flags, unsigned{DF_READONLY | DF_BORDER | DF_AUTOHSCROLL | DF_TABSTOP});
}

TEST(DialogTemplate, MalformedTemplatesNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "no DIALOG line"},
        {"LTEXT \"a\" 1 0 0 1 1\n", "line 1: the template starts with DIALOG"},
        {"DIALOG 0 0 10\n", "line 1: DIALOG needs x y width height"},
        {"DIALOG 0 0 10 10\nCAPTION \"open\n", "line 2: unterminated string"},
        {"DIALOG 0 0 10 10\nSTYLE POPUP FANCY\n", "line 2: unknown flag FANCY"},
        {"DIALOG 0 0 10 10\nLISTBOX \"\" 1 0 0 1 1\n", "line 2: unknown keyword LISTBOX"},
        {"DIALOG 0 0 10 10\nLTEXT \"a\" x 0 0 1 1\n", "line 2: LTEXT needs \"text\" id x y width height"},
        {"DIALOG 0 0 10 10\nLTEXT \"a\" 1 0 0 -1 1\n", "line 2: LTEXT needs \"text\" id x y width height"},
        {"DIALOG 0 0 10 10\nFONT 0 \"x\"\n", "line 2: FONT needs points and a face"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseDialogTemplate(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(DialogUnitsTest, BaseUnitsComeFromTheFontAndMapRounded) {
    const DialogBaseUnits base = AfxDialogBaseUnits(AfxDialogFont(8));
    // An 8-point sans-serif font at 96 pixels per inch: close to the platform's 6 by 13.
    EXPECT_GE(base.cx, 5);
    EXPECT_LE(base.cx, 8);
    EXPECT_GE(base.cy, 11);
    EXPECT_LE(base.cy, 16);
    EXPECT_EQ(AfxMapDialogRect(RECT{2, 3, 6, 9}, DialogBaseUnits{6, 13}),
              (RECT{3, 5, 9, 15}));  // 2*6/4=3, 3*13/8=4.875, 6*6/4=9, 9*13/8=14.625
}

TEST_F(DialogTest, ControlsArePlacedInDialogUnits) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    const DialogBaseUnits base = AfxDialogBaseUnits(AfxDialogFont(8));
    auto pixels = [&](RECT units) {
        const RECT r = AfxMapDialogRect(units, base);
        return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    };
    struct Case {
        int id;
        RECT units;
    };
    const Case cases[] = {
        {1000, {50, 8, 150, 22}}, {1001, {10, 40, 60, 54}}, {1002, {70, 41, 120, 55}},
        {1, {140, 40, 190, 54}},  {1003, {10, 60, 70, 70}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(dialog.GetDlgItem(c.id), nullptr) << c.id;
        EXPECT_EQ(dialog.GetDlgItem(c.id)->GetWidget()->geometry(), pixels(c.units)) << c.id;
    }
    EXPECT_EQ(dialog.GetWidget()->size(), pixels(RECT{0, 0, 200, 80}).size());
    EXPECT_EQ(dialog.GetDlgItem(-1), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(4242), nullptr);
}

TEST_F(DialogTest, TemplateTextsFlagsAndLabelsReachTheWidgets) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetWidget()->windowTitle(), QStringLiteral("Test \"Dialog\""));
    auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(1000)->GetWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->text(), QStringLiteral("A program with a long name"));  // OnInitDialog's DDX
    EXPECT_EQ(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name), QStringLiteral("Name:"));
    auto* ok = qobject_cast<QPushButton*>(dialog.GetDlgItem(IDOK)->GetWidget());
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(qobject_cast<QPushButton*>(dialog.GetDlgItem(1001)->GetWidget())->isDefault());
    EXPECT_EQ(dialog.GetDlgItem(1001)->GetWindowText(), "&Yes");
    EXPECT_TRUE(qobject_cast<QCheckBox*>(dialog.GetDlgItem(1003)->GetWidget())->isChecked());
    EXPECT_FALSE(dialog.GetDlgItem(1004)->IsWindowVisible());

    CWnd* label = dialog.GetDlgItem(1004);
    EXPECT_FALSE(label->ShowWindow(SW_SHOW));
    EXPECT_TRUE(label->ShowWindow(SW_HIDE));
    label->SetWindowText("Removing software. Please wait...");
    EXPECT_EQ(label->GetWindowText(), "Removing software. Please wait...");
    EXPECT_FALSE(dialog.GetDlgItem(1001)->EnableWindow(FALSE));
    EXPECT_TRUE(dialog.GetDlgItem(1001)->EnableWindow(TRUE));
}

TEST_F(DialogTest, ButtonsAndKeysEndTheModalLoop) {
    struct Case {
        const char* name;
        std::function<void(TestDialog&)> act;
        INT_PTR result;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {"Yes button",
         [](TestDialog& d) { qobject_cast<QPushButton*>(d.GetDlgItem(1001)->GetWidget())->click(); },
         IDYES,
         {"command 1001"}},
        {"Escape", [](TestDialog& d) { Key(d.GetWidget(), Qt::Key_Escape); }, IDCANCEL, {"command 2"}},
        {"Enter in the edit box presses the default button",
         [](TestDialog& d) {
             d.GetDlgItem(1000)->SetFocus();
             Key(d.GetWidget(), Qt::Key_Return);
         },
         IDOK,
         {"command 1"}},
        {"Enter on a focused button presses it",
         [](TestDialog& d) {
             d.GetDlgItem(1001)->GetWidget()->setFocus();
             d.GetWidget()->activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(d.GetWidget()));
             d.GetDlgItem(1001)->SetFocus();
             Key(d.GetWidget(), Qt::Key_Enter);
         },
         IDYES,
         {"command 1001"}},
        {"close box", [](TestDialog& d) { d.GetWidget()->close(); }, IDCANCEL, {"system 61536", "command 2"}},
    };
    for (const Case& c : cases) {
        TestDialog dialog;
        const INT_PTR result = RunModal(dialog, [&] { c.act(dialog); });
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(dialog.commands, c.commands) << c.name;
        EXPECT_EQ(dialog.GetDlgItem(1000), nullptr) << "controls go with the modal loop";
    }
}

TEST_F(DialogTest, OkTransfersTheControlsBack) {
    TestDialog dialog;
    const INT_PTR result = RunModal(dialog, [&] {
        qobject_cast<QCheckBox*>(dialog.GetDlgItem(1003)->GetWidget())->setChecked(false);
        dialog.GetDlgItem(1000)->SetWindowText("Changed");
        dialog.OnCommand(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_check, FALSE);
    EXPECT_EQ(dialog.m_name, "Changed");
}

TEST_F(DialogTest, EndDialogDuringInitialisationSkipsTheLoop) {
    class EndsAtOnce final : public CDialog {
    public:
        EndsAtOnce() : CDialog(100) {}
        BOOL OnInitDialog() override {
            CDialog::OnInitDialog();
            EndDialog(7);
            return TRUE;
        }
    } dialog;
    EXPECT_EQ(dialog.DoModal(), 7);
}

TEST_F(DialogTest, MissingTemplateGivesMinusOne) {
    CDialog dialog(999);
    EXPECT_FALSE(dialog.GetTemplate());
    EXPECT_EQ(dialog.DoModal(), -1);
}

TEST_F(DialogTest, SystemMenuItemsAndTopmostPlacement) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create());
    CMenu* menu = dialog.GetSystemMenu(FALSE);
    EXPECT_TRUE(menu->AppendMenu(MF_SEPARATOR));
    EXPECT_TRUE(menu->AppendMenu(MF_STRING, kAboutCommand, "&About Test..."));
    EXPECT_FALSE(menu->AppendMenu(MF_STRING, 17, ""));
    ASSERT_EQ(menu->Items().size(), 3u);
    EXPECT_EQ(menu->Items()[0].id, SC_CLOSE);
    EXPECT_EQ(dialog.GetSystemMenu(TRUE)->Items().size(), 1u);

    const QPoint before = dialog.GetWidget()->pos();
    EXPECT_TRUE(dialog.SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_TRUE(dialog.GetWidget()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dialog.GetWidget()->pos(), before);
}

TEST_F(DialogTest, SystemMenuOpensFromTheKeyboard) {
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Case& c : {Case{"Shift+F10", Qt::Key_F10, Qt::ShiftModifier},
                          Case{"Alt+Space", Qt::Key_Space, Qt::AltModifier}}) {
        TestDialog dialog;
        ASSERT_TRUE(dialog.Create());
        QString opened;
        AtModalLoopStart([&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = popup->accessibleName();
                popup->close();
            }
        });
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(dialog.GetWidget(), &press);
        EXPECT_EQ(opened, QStringLiteral("System menu")) << c.what;
    }
}

TEST_F(DialogTest, MessageBoxGoesToTheInstalledHandler) {
    std::vector<std::string> shown;
    AfxSetMessageBoxHandler([&](const std::string& text, const std::string& caption, UINT flags) {
        shown.push_back(caption + "|" + text + "|" + std::to_string(flags));
        return IDNO;
    });
    TestDialog dialog;
    EXPECT_EQ(dialog.MessageBox("Sure?", "Uninstall", MB_YESNO | MB_ICONQUESTION), IDNO);
    AfxSetMessageBoxHandler({});
    EXPECT_EQ(shown, (std::vector<std::string>{"Uninstall|Sure?|36"}));
}

}  // namespace

namespace {

TEST(WinAppTest, InitInstanceRunsOnceAndFalseEndsWithExitInstance) {
    struct App final : CWinApp {
        int inits = 0;
        BOOL InitInstance() override {
            ++inits;
            return FALSE;
        }
        int ExitInstance() override { return 5; }
    } app;
    EXPECT_EQ(AfxGetApp(), &app);
    char name[] = "afx_tests";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(AfxWinMain(1, argv), 5);
    EXPECT_EQ(app.inits, 1);
}

}  // namespace

namespace {

TEST_F(DialogTest, IconsShowTheirResourceAtItsOwnSize) {
    CDialog dialog(102);
    ASSERT_TRUE(dialog.Create());
    auto* icon = qobject_cast<QLabel*>(dialog.GetDlgItem(1004)->GetWidget());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->pixmap().size(), QSize(8, 8));
    EXPECT_TRUE(qobject_cast<QLabel*>(dialog.GetDlgItem(1005)->GetWidget())->pixmap().isNull())
        << "a missing icon leaves the place empty";

    EXPECT_EQ(AfxLoadIcon(nullptr, 11), nullptr);
    HICON app = AfxLoadIcon(nullptr, 10);
    ASSERT_NE(app, nullptr);
    dialog.SetIcon(app, TRUE);
    dialog.SetIcon(app, FALSE);
    EXPECT_FALSE(dialog.GetWidget()->windowIcon().isNull());
    DestroyIcon(app);
}

}  // namespace
