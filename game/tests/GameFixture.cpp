#include "GameFixture.h"

#include "game/Module1.h"
#include "recording/RecordingIds.h"
#include "sys/Environment.h"
#include "testsupport/ModalWindow.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/Sandbox.h"

#include <forms/MsgBox.h>
#include <forms/MsgBoxPrompt.h>
#include <forms/Settings.h>
#include <registry/Registry.h>
#include <sys/Files.h>

#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

void SetDefault(HKEY root, const std::string& path, const std::string& value) {
    RegKey key;
    ASSERT_EQ(RegCreateKeyEx(root, path, KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS) << path;
    ASSERT_EQ(RegSetString(key.get(), "", value), ERROR_SUCCESS) << path;
}

}  // namespace

void GameFixture::SetUpTestSuite() {
    SandboxRoot();
    const ProgramResult registered = RunProgram(BinPath("regsvr"), {"/s", BinPath("pavdice_scripted.so")});
    ASSERT_EQ(registered.exitCode, 0) << registered.output;
    SetDefault(HKEY_CLASSES_ROOT, "GWSpeak.Speak\\CLSID", RecordingWindowEyesClsid);
    SetDefault(HKEY_CLASSES_ROOT, std::string("CLSID\\") + RecordingWindowEyesClsid + "\\InprocServer32",
               EnvironmentValue("QUINTOR_RECORDING_DIR") + "/gwspeak_recording.so");
}

void GameFixture::SetUp() {
    m_logRead = 0;
    m_logPath = SandboxPath("speech.log");
    m_dicePath = SandboxPath("dice.txt");
    std::filesystem::remove(m_logPath);
    std::filesystem::remove(m_dicePath);
    setenv("QUINTOR_SPEECH_LOG", m_logPath.c_str(), 1);
    setenv("PAV_SCRIPTED_DICE", m_dicePath.c_str(), 1);
    StoreReader("JFW");
    forms::SetMsgBoxHook([this](forms::MsgBoxPrompt& prompt) { OnBox(prompt); });
}

void GameFixture::TearDown() {
    if (m_screen) {
        m_screen->Model().EndGame();  // no exit question while the fixture closes it
        m_screen->Unload();
        m_screen.reset();
    }
    forms::SetMsgBoxHook({});
    EXPECT_TRUE(answers.empty()) << answers.size() << " answers were not asked for";
}

void GameFixture::ScriptDice(const std::vector<int>& faces) {
    std::ofstream out(m_dicePath);
    for (const int face : faces) {
        out << face << "\n";
    }
}

void GameFixture::StoreReader(const std::optional<std::string>& value) {
    if (value) {
        forms::SaveSetting(ReaderSettingApp, ReaderSettingSection, ReaderSettingKey, *value);
        return;
    }
    RegKey key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, forms::SettingsKeyPath(ReaderSettingApp, ReaderSettingSection), 0,
                     KEY_ALL_ACCESS, key.out()) == ERROR_SUCCESS) {
        RegDeleteValue(key.get(), ReaderSettingKey);
    }
}

std::string GameFixture::StoredReader() {
    return forms::GetSetting(ReaderSettingApp, ReaderSettingSection, ReaderSettingKey, "<none>");
}

int GameFixture::Start() {
    m_screen = std::make_unique<GameScreen>();
    const int result = Module1::Main(*m_screen);
    if (result == 0) {
        // Without a window manager nothing gives the activation back after a modal window.
        m_screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_screen.get()));
    }
    return result;
}

void GameFixture::StartWith(const std::vector<int>& faces) {
    ScriptDice(faces);
    ASSERT_EQ(Start(), 0);
    Spoken();
    Boxes();
}

void GameFixture::ToScoreList() {
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &Screen().lstScore);
}

void GameFixture::ScoreRow(int row) {
    ToScoreList();
    Keys(Qt::Key_Down, row);
    Key(Qt::Key_Return);
}

void GameFixture::Key(int qtKey, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget();
    if (!target && m_screen && m_screen->isVisible()) {
        // A modal window just closed; without a window manager the main window waits to be
        // activated again.
        m_screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_screen.get()));
        target = QApplication::focusWidget();
    }
    ASSERT_NE(target, nullptr) << "no window takes keys";
    QTest::keyClick(target, static_cast<Qt::Key>(qtKey), modifiers);
}

void GameFixture::Keys(int qtKey, int times) {
    for (int i = 0; i < times; ++i) {
        Key(qtKey);
    }
}

void GameFixture::ClickDie(int n, QPoint where) {
    Screen().DieSite(n).repaint();  // the control keeps its hit mask from its last drawing
    QTest::mouseClick(&Screen().DieSite(n), Qt::LeftButton, Qt::NoModifier, where);
}

void GameFixture::WhenModal(std::function<void(forms::Form&)> action) {
    WhenModalReady(
        [](QWidget& modal) { return dynamic_cast<forms::Form*>(&modal) != nullptr; },
        [action = std::move(action)](QWidget& modal) { action(dynamic_cast<forms::Form&>(modal)); });
}

void GameFixture::OnBox(forms::MsgBoxPrompt& prompt) {
    ShownBox box{prompt.Title(), prompt.Prompt(), prompt.Buttons(), prompt.Icon(), forms::vbOK};
    if (!answers.empty()) {
        box.answer = answers.front();
        answers.pop_front();
    } else if (box.buttons != forms::vbOKOnly) {
        ADD_FAILURE() << "unexpected question: " << box.prompt;
        box.answer = forms::vbNo;
    }
    m_boxes.push_back(box);
    prompt.Press(box.answer);
}

std::vector<std::string> GameFixture::Spoken() {
    std::ifstream in(m_logPath);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) {
        all.push_back(line);
    }
    std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(m_logRead, all.size())),
                                   all.end());
    m_logRead = all.size();
    return fresh;
}

std::vector<ShownBox> GameFixture::Boxes() {
    return std::exchange(m_boxes, {});
}

std::vector<std::string> GameFixture::DiceRows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < m_screen->lstDice.ListCount(); ++i) {
        rows.push_back(m_screen->lstDice.List(i));
    }
    return rows;
}

std::vector<std::string> GameFixture::ScoreRows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < m_screen->lstScore.ListCount(); ++i) {
        rows.push_back(m_screen->lstScore.List(i));
    }
    return rows;
}

std::vector<bool> GameFixture::DiceChecks() const {
    std::vector<bool> checks;
    for (int i = 0; i < m_screen->lstDice.ListCount(); ++i) {
        checks.push_back(m_screen->lstDice.Selected(i));
    }
    return checks;
}
