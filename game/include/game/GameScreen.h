#pragma once
// The main window: five dice controls, the dice check list, the score list, the status line, the
// roll and score buttons and the menus. Its handlers pass the player's commands to the turn
// (Turn.h), which decides; they turn each outcome into the lists and say through the speech
// module what the player must hear. The dice list's check marks show the turn's marks.
#include "game/JFW.h"
#include "game/MessageBoxReport.h"
#include "game/Turn.h"

#include <forms/CheckListBox.h>
#include <forms/CommandButton.h>
#include <forms/Form.h>
#include <forms/HostedControl.h>
#include <forms/ListBox.h>
#include <forms/Menu.h>
#include <forms/TextBox.h>
#include <site/ControlSite.h>

#include <array>
#include <string>

class GameScreen final : public forms::Form {
public:
    GameScreen();

    // The game's life cycle; public as the start-up procedure calls them.
    void BeginGame();
    void RollAll();
    forms::Integer RollDice1() { return RollDice(1); }
    forms::Integer RollDice2() { return RollDice(2); }
    forms::Integer RollDice3() { return RollDice(3); }
    forms::Integer RollDice4() { return RollDice(4); }
    forms::Integer RollDice5() { return RollDice(5); }

    JFW& Speech() { return m_speech; }
    Turn& Model() { return m_turn; }
    const Turn& Model() const { return m_turn; }
    const Globals& Game() const { return m_turn.State(); }
    Globals& Game() { return m_turn.State(); }
    // Die n (1..5) and the site that holds its dice control.
    forms::HostedControl& Die(int n) { return *m_dice.at(static_cast<std::size_t>(n - 1)); }
    site::ControlSite& DieSite(int n) { return static_cast<site::ControlSite&>(Die(n).Widget()); }

    // Set while the dice list is rebuilt, so that its own check changes are not taken as the
    // player's.
    bool ReloadingDice = false;

    forms::HostedControl& PavaDice1 = HostDie(1);
    forms::HostedControl& PavaDice2 = HostDie(2);
    forms::HostedControl& PavaDice3 = HostDie(3);
    forms::HostedControl& PavaDice4 = HostDie(4);
    forms::HostedControl& PavaDice5 = HostDie(5);
    forms::CommandButton btnRollDice{*this, "btnRollDice"};
    forms::CommandButton btnScoreDice{*this, "btnScoreDice"};
    forms::CheckListBox lstDice{*this, "lstDice"};
    forms::ListBox lstScore{*this, "lstScore"};
    forms::TextBox txtStatus{*this, "txtStatus"};

    forms::Menu& mnuGame = AddMenu("&Game");
    forms::Menu& mnuGameNew = mnuGame.AddItem("&New Game ", "Ctrl+N");
    forms::Menu& mnuGameReader = mnuGame.AddItem("&Screen Reader...");
    forms::Menu& mnuGameExit = mnuGame.AddItem("E&xit Program");
    forms::Menu& mnuOptions = AddMenu("&Options");
    forms::Menu& mnuOptionsStatus = mnuOptions.AddItem("&Speak Status F2");
    forms::Menu& mnuOptionsDice = mnuOptions.AddItem("Speak &Dice F3");
    forms::Menu& mnuOptionsScore = mnuOptions.AddItem("Speak S&core F4");
    forms::Menu& mnuOptionsSelectAll = mnuOptions.AddItem("Select &All Dice", "Ctrl+A");
    forms::Menu& mnuHelp = AddMenu("&Help");
    forms::Menu& mnuHelpContents = mnuHelp.AddItem("&Help Topics F1");
    forms::Menu& mnuHelpAbout = mnuHelp.AddItem("&About Accessible Quintor");

    // Where the dice control comes from and how a user registers it, for the start-up failure.
    inline static const char* const DiceModule = "pavdice.so";

protected:
    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;
    void Form_KeyDown(forms::Integer& KeyCode, forms::Integer Shift) override;

private:
    forms::HostedControl& HostDie(int n);
    void PlaceControls();
    void ConnectEvents();
    void CreateDice();
    void ShowDieName(int n, forms::Integer face);
    forms::Integer RollDice(int n);
    Turn::FaceSource DieRoller();
    // Die `die`'s row checked as the turn has it marked.
    void ShowMark(int die);

    void btnRollDice_Click();
    void btnScoreDice_Click();
    void GameOver();

    void LoadDiceListBox();
    void ReloadDiceListBox();
    void LoadScoreListBox();
    void lstDice_GotFocus();
    void lstScore_GotFocus();

    void lstDice_KeyDown(forms::Integer& KeyCode, forms::Integer Shift);
    void lstScore_KeyDown(forms::Integer& KeyCode, forms::Integer Shift);
    void lstDice_ItemCheck(forms::Integer Item);
    void PavaDice_ClickImage(int n, bool Transparent);

    void mnuGameNew_Click();
    void mnuGameReader_Click();
    void mnuGameExit_Click();
    void mnuOptionsStatus_Click();
    void mnuOptionsDice_Click();
    void mnuOptionsScore_Click();
    void mnuOptionsSelectAll_Click();
    void mnuHelpAbout_Click();
    void mnuHelpContents_Click();

    void Speak(const std::string& text) { m_speech.Speak(text); }
    void StopSpeech() { m_speech.StopSpeech(); }
    int Question(const std::string& text);

    MessageBoxReport m_report;
    Turn m_turn{m_report};
    JFW m_speech;
    std::array<forms::HostedControl*, DiceCount> m_dice{&PavaDice1, &PavaDice2, &PavaDice3, &PavaDice4,
                                                        &PavaDice5};
};
