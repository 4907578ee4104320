#pragma once
// The main window as a player meets it, for tests: the scripted dice control registered under the
// real class identifier, the recording speech back ends behind the real binding paths, message
// boxes answered from a queue, and keys and die clicks sent as the toolkit delivers them.
#include "game/GameScreen.h"

#include <QPoint>
#include <Qt>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace forms {
class Form;
class MsgBoxPrompt;
}  // namespace forms

// One message box as it was shown, with the answer given to it.
struct ShownBox {
    std::string title;
    std::string prompt;
    int buttons = 0;
    int icon = 0;
    int answer = 0;
};

class GameFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Before Start: the faces the dice show, roll after roll, across all five dice.
    void ScriptDice(const std::vector<int>& faces);
    // Before Start: the stored reader; nullopt removes it.
    void StoreReader(const std::optional<std::string>& value);
    std::string StoredReader();
    // Before Start: the stored value `name` beside the reader ("SpeakResults", ...); nullopt
    // removes it.
    void StoreChoice(const std::string& name, const std::optional<std::string>& value);
    // Runs the start-up procedure on a new main window; its result is Main's.
    int Start();
    // Scripts `faces`, starts, and takes the start's speech and boxes.
    void StartWith(const std::vector<int>& faces);
    // Tab, Tab: from the dice list past the roll button to the score list.
    void ToScoreList();
    // From the dice list to the score list, down to `row`, Enter.
    void ScoreRow(int row);

    // A key pressed and released where the focus is.
    void Key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Keys(int qtKey, int times);
    // A left click on die n at `where` (pixels in its site).
    void ClickDie(int n, QPoint where);
    // Runs `action` on the next modal form once it is shown, inside its modal loop.
    void WhenModal(std::function<void(forms::Form&)> action);

    // The calls the speech back ends received since the last call.
    std::vector<std::string> Spoken();
    // The boxes shown since the last call.
    std::vector<ShownBox> Boxes();
    // The sounds the window asked for since the last call (the sound server is not used).
    std::vector<GameSound> Sounds();
    std::vector<std::string> DiceRows() const;
    std::vector<std::string> ScoreRows() const;
    std::vector<bool> DiceChecks() const;

    GameScreen& Screen() { return *m_screen; }

    // Answers given to the next message boxes, in order; an OK-only box without a queued answer
    // is answered OK, a question without one fails the test.
    std::deque<int> answers;

private:
    void OnBox(forms::MsgBoxPrompt& prompt);

    std::unique_ptr<GameScreen> m_screen;
    std::vector<ShownBox> m_boxes;
    std::vector<GameSound> m_sounds;
    std::string m_logPath;
    std::string m_dicePath;
    std::size_t m_logRead = 0;
};

// What the recording back ends write for each call.
inline std::string Say(const std::string& text) {
    return "JFWSayString 0 " + text;
}
inline const std::string Stop = "JFWStopSpeech";
using Lines = std::vector<std::string>;
