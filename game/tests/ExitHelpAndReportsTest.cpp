// The main window's behaviours that no whole game shows: the help file's name and the folder it
// is opened in, the box that says why it cannot be, the common error report, the focus guards
// while a game starts and after it ended, and the order in which exit closes the other windows.
#include "GameFixture.h"
#include "testsupport/Sandbox.h"

#include <forms/Application.h>
#include <forms/MsgBox.h>
#include <registry/Registry.h>

#include <QApplication>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

std::string ReadFileWhenThere(const std::string& path) {
    for (int wait = 0; wait < 100 && !std::filesystem::exists(path); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// A stand-in help viewer: the ".hlp" association of this test's registry runs a script that
// writes down the folder it was started in and the file it was given.
void RegisterRecordingHelpViewer() {
    std::filesystem::remove(SandboxPath("viewer-folder"));
    std::filesystem::remove(SandboxPath("viewer-file"));
    const std::string script = SandboxPath("viewer.sh");
    std::ofstream(script) << "#!/bin/sh\npwd > '" << SandboxPath("viewer-folder")
                          << "'\nprintf '%s\\n' \"$1\" > '" << SandboxPath("viewer-file") << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    for (const auto& [key, value] : {std::pair<std::string, std::string>{".hlp", "QuintorTest.Help"},
                                     {"QuintorTest.Help\\shell\\open\\command", script + " %1"}}) {
        RegKey opened;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, key, KEY_ALL_ACCESS, opened.out()), ERROR_SUCCESS);
        ASSERT_EQ(RegSetString(opened.get(), "", value), ERROR_SUCCESS);
    }
}

// "Error: ", the number in decimal, a blank, a description, then `tag`.
bool IsCommonReport(const std::string& text, const std::string& tag) {
    const std::string head = "Error: ";
    if (text.rfind(head, 0) != 0 || text.size() < head.size() + tag.size() ||
        text.compare(text.size() - tag.size(), tag.size(), tag) != 0) {
        return false;
    }
    const std::size_t digits = text.find_first_not_of("0123456789", head.size());
    return digits > head.size() && digits != std::string::npos && text[digits] == ' ' &&
           digits + 1 < text.size() - tag.size();
}

std::string TestProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

class ExitHelpAndReports : public GameFixture {};

TEST_F(ExitHelpAndReports, HelpTopicsOpensQuinhelpBesideTheProgramFromTheRootFolder) {
    RegisterRecordingHelpViewer();
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(forms::App.HelpFile(), TestProgramFolder() + "/quinhelp.hlp");
    Screen().mnuHelpContents.PerformClick();
    EXPECT_EQ(ReadFileWhenThere(SandboxPath("viewer-file")), TestProgramFolder() + "/quinhelp.hlp");
    EXPECT_EQ(ReadFileWhenThere(SandboxPath("viewer-folder")), "/");
    EXPECT_TRUE(Boxes().empty());
}

// The player who asks for help and gets none hears why: each way of asking, each reason.
TEST_F(ExitHelpAndReports, HelpThatCannotOpenSaysWhyInABox) {
    ASSERT_EQ(Start(), 0);
    const std::string help = TestProgramFolder() + "/quinhelp.hlp";
    RegDeleteTree(HKEY_CLASSES_ROOT, ".hlp");
    const struct {
        const char* how;
        std::function<void()> ask;
    } ways[] = {
        {"Help Topics", [&] { Screen().mnuHelpContents.PerformClick(); }},
        {"F1", [&] { Key(Qt::Key_F1); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        way.ask();
        const std::vector<ShownBox> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Accessible Quintor");
        EXPECT_EQ(boxes[0].prompt, "Help cannot be opened. No program is registered to open \"" + help + "\".");
        EXPECT_EQ(boxes[0].buttons, forms::vbOKOnly);
        EXPECT_EQ(boxes[0].icon, forms::vbExclamation);
    }
    forms::App.SetHelpFile(TestProgramFolder() + "/no-such-help.hlp");
    Key(Qt::Key_F1);
    const std::vector<ShownBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt,
              "Help cannot be opened. The file \"" + TestProgramFolder() + "/no-such-help.hlp\" does not exist.");
}

// Die 1's control is gone: rolling it fails inside RollDice1, which reports and returns 0.
TEST_F(ExitHelpAndReports, TheCommonErrorReportNamesNumberDescriptionAndProcedure) {
    ASSERT_EQ(Start(), 0);
    Screen().DieSite(1).destroyControl();
    Key(Qt::Key_A, Qt::ControlModifier);  // every die marked, die 1 with them
    Key(Qt::Key_Return);
    const std::vector<ShownBox> boxes = Boxes();
    ASSERT_FALSE(boxes.empty());
    const ShownBox& report = boxes.front();
    EXPECT_TRUE(IsCommonReport(report.prompt, " in RollDice1()")) << report.prompt;
    EXPECT_EQ(report.icon, forms::vbInformation);
    EXPECT_EQ(report.buttons, forms::vbOKOnly);
    EXPECT_EQ(report.title, "Accessible Quintor");
}

TEST_F(ExitHelpAndReports, NoFocusAnnouncementWhileAGameStartsOrAfterItEnded) {
    ASSERT_EQ(Start(), 0);
    ToScoreList();
    Spoken();

    // While a game is being set up the dice list's focus says nothing, but still goes to row 0.
    Screen().lstDice.SetListIndex(3);
    Screen().Game().GameStarting = true;
    Screen().lstDice.SetFocus();
    Screen().Game().GameStarting = false;
    EXPECT_TRUE(Spoken().empty());
    EXPECT_EQ(Screen().lstDice.ListIndex(), 0);

    // Once the game is over the score list's focus neither speaks nor moves the current row.
    Screen().lstScore.SetListIndex(5);
    Screen().Model().EndGame();
    Screen().lstScore.SetFocus();
    EXPECT_TRUE(Spoken().empty());
    EXPECT_EQ(Screen().lstScore.ListIndex(), 5);

    // Without the guards the same moves are announced: the checks above can fail.
    Screen().Model().NewGame();
    Screen().lstDice.SetFocus();
    Screen().lstScore.SetFocus();
    EXPECT_EQ(Spoken(), (Lines{Say("Your dice "), Say("Score ")}));
}

// A window that notes when it is unloaded.
class NotingForm final : public forms::Form {
public:
    NotingForm(std::string name, std::vector<std::string>& unloaded)
        : m_name(std::move(name)), m_unloaded(unloaded) {}

protected:
    void Form_Unload(bool& /*Cancel*/) override { m_unloaded.push_back(m_name); }

private:
    std::string m_name;
    std::vector<std::string>& m_unloaded;
};

TEST_F(ExitHelpAndReports, ExitClosesTheOtherWindowsMostRecentlyLoadedFirst) {
    ASSERT_EQ(Start(), 0);
    std::vector<std::string> unloaded;
    NotingForm first("first", unloaded);
    NotingForm second("second", unloaded);
    NotingForm third("third", unloaded);
    first.Load();
    second.Load();
    third.Load();
    answers.push_back(forms::vbYes);  // the game in progress
    Screen().mnuGameExit.PerformClick();
    EXPECT_EQ(unloaded, (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_FALSE(Screen().Loaded());
    EXPECT_TRUE(forms::Forms().empty());
    Boxes();
}

}  // namespace
