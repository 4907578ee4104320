#include "TestApplication.h"
#include "forms/Application.h"
#include "forms/CheckListBox.h"
#include "forms/CommandButton.h"
#include "forms/Form.h"
#include "forms/KeyCodes.h"
#include "forms/ListBox.h"
#include "forms/Menu.h"
#include "forms/Strings.h"
#include "registry/Registry.h"
#include "testsupport/Sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace forms {
namespace {

// A form with a plain list and a check list, both logging their KeyDown, and a menu shortcut.
class KeyForm : public Form {
public:
    KeyForm() {
        scores = new ListBox(*this, "lstScore");
        scores->Move(100, 100, 2000, 1500);
        dice = new CheckListBox(*this, "lstDice");
        dice->Move(2500, 100, 2000, 1500);
        for (const char* row : {"1", "2", "3"}) {
            scores->AddItem(row);
            dice->AddItem(row);
        }
        for (ListBox* list : {scores, static_cast<ListBox*>(dice)}) {
            list->KeyDown = [this, list](Integer& keyCode, Integer shift) {
                log.push_back(list->Name() + " " + CStr(keyCode) + " " + CStr(shift));
                if (controlCancels) {
                    keyCode = 0;
                }
            };
        }
        Menu& options = AddMenu("&Options");
        Menu& selectAll = options.AddItem("Select &All Dice", "Ctrl+A");
        selectAll.Click = [this] { log.push_back("mnuOptionsSelectAll"); };
    }

    ListBox* scores;
    CheckListBox* dice;
    std::vector<std::string> log;
    bool formCancels = false;
    bool controlCancels = false;

protected:
    void Form_KeyDown(Integer& keyCode, Integer shift) override {
        log.push_back("Form " + CStr(keyCode) + " " + CStr(shift));
        if (formCancels) {
            keyCode = 0;
        }
    }
};

class KeyPreview : public testing::WindowTest {
protected:
    void SetUp() override {
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void TearDown() override { form.Unload(); }

    KeyForm form;
};

struct PreviewCase {
    const char* what;
    bool preview;
    bool formCancels;
    bool controlCancels;
    std::vector<std::string> downLog;   // Down in the list
    std::vector<std::string> spaceLog;  // Space in the check list
    bool processed;                     // the list moved, the check list toggled
};

TEST_F(KeyPreview, FormSeesTheKeyFirstThenTheControlThenTheControlsOwnProcessing) {
    const PreviewCase cases[] = {
        {"nobody swallows",
         true,
         false,
         false,
         {"Form 40 0", "lstScore 40 0"},
         {"Form 32 0", "lstDice 32 0"},
         true},
        {"the form swallows", true, true, false, {"Form 40 0"}, {"Form 32 0"}, false},
        {"the control swallows",
         true,
         false,
         true,
         {"Form 40 0", "lstScore 40 0"},
         {"Form 32 0", "lstDice 32 0"},
         false},
        {"no preview", false, true, false, {"lstScore 40 0"}, {"lstDice 32 0"}, true},
    };
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(c.what);
        form.SetKeyPreview(c.preview);
        form.formCancels = c.formCancels;
        form.controlCancels = c.controlCancels;

        form.log.clear();
        form.scores->SetFocus();
        form.scores->SetListIndex(0);
        QTest::keyClick(form.scores, Qt::Key_Down);
        EXPECT_EQ(form.log, c.downLog);
        EXPECT_EQ(form.scores->ListIndex(), c.processed ? 1 : 0);

        form.log.clear();
        form.dice->SetFocus();
        form.dice->SetListIndex(1);
        const bool before = form.dice->Selected(1);
        QTest::keyClick(form.dice, Qt::Key_Space);
        EXPECT_EQ(form.log, c.spaceLog);
        EXPECT_EQ(form.dice->Selected(1), c.processed ? !before : before);
    }
}

TEST_F(KeyPreview, ModifierMaskIsShiftOneCtrlTwoAltFour) {
    form.SetKeyPreview(true);
    form.scores->SetFocus();
    const std::pair<Qt::KeyboardModifiers, const char*> cases[] = {
        {Qt::ShiftModifier, "Form 38 1"},
        {Qt::ControlModifier, "Form 38 2"},
        {Qt::AltModifier, "Form 38 4"},
        {Qt::ShiftModifier | Qt::ControlModifier, "Form 38 3"},
    };
    for (const auto& [modifiers, expected] : cases) {
        form.log.clear();
        QTest::keyClick(form.scores, Qt::Key_Up, modifiers);
        // The modifier keys themselves come first, as keys of their own.
        EXPECT_THAT(form.log, ::testing::Contains(expected));
    }
    form.log.clear();
    QTest::keyClick(form.scores, Qt::Key_F2);
    QTest::keyClick(form.scores, Qt::Key_Return);
    EXPECT_EQ(form.log,
              (std::vector<std::string>{"Form 113 0", "lstScore 113 0", "Form 13 0", "lstScore 13 0"}));
}

TEST_F(KeyPreview, MenuShortcutRunsItsCommandOnceAndNoKeyDown) {
    form.SetKeyPreview(true);
    form.dice->SetFocus();
    QTest::keyClick(form.dice, Qt::Key_A, Qt::ControlModifier);
    // Ctrl itself is a key the handlers see; A goes to the menu only.
    EXPECT_EQ(form.log, (std::vector<std::string>{"Form 17 2", "lstDice 17 2", "mnuOptionsSelectAll"}));
}

TEST_F(KeyPreview, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
    CommandButton ok(form, "btnOK");
    CommandButton cancel(form, "btnCancel");
    ok.SetDefault(true);
    cancel.SetCancel(true);
    ok.Click = [this] { form.log.push_back("btnOK_Click"); };
    cancel.Click = [this] { form.log.push_back("btnCancel_Click"); };
    form.scores->SetFocus();
    QTest::keyClick(form.scores, Qt::Key_Return);
    QTest::keyClick(form.scores, Qt::Key_Escape);
    EXPECT_EQ(form.log,
              (std::vector<std::string>{"lstScore 13 0", "btnOK_Click", "lstScore 27 0", "btnCancel_Click"}));
    // A focused button takes Enter itself.
    form.log.clear();
    cancel.SetFocus();
    QTest::keyClick(&cancel, Qt::Key_Return);
    EXPECT_EQ(form.log, std::vector<std::string>{"btnCancel_Click"});
}

TEST_F(KeyPreview, F1OpensTheApplicationsHelpFileThroughTheShell) {
    // The help file's type is associated with a copy command, so the opening leaves a trace.
    const std::string help = SandboxPath("quinhelp.hlp");
    const std::string opened = SandboxPath("opened.hlp");
    std::filesystem::remove(opened);
    WriteTextFile(help, "<html>help</html>");
    RegKey type;
    RegKey command;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, ".hlp", KEY_WRITE, type.Out()), ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(type.Get(), "", "forms.testhelp"), ERROR_SUCCESS);
    ASSERT_EQ(
        RegCreateKeyEx(HKEY_CLASSES_ROOT, "forms.testhelp\\shell\\open\\command", KEY_WRITE, command.Out()),
        ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(command.Get(), "", "/bin/cp %1 \"" + opened + "\""), ERROR_SUCCESS);

    App.SetHelpFile(help);
    form.SetKeyPreview(true);
    form.scores->SetFocus();
    QTest::keyClick(form.scores, Qt::Key_F1);
    App.SetHelpFile("");
    EXPECT_EQ(form.log, (std::vector<std::string>{"Form 112 0", "lstScore 112 0"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::ifstream(opened).good(); }));
}

}  // namespace
}  // namespace forms
