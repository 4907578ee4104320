// The main window's menu commands: the game (a new one, the reader, the exit), the options (what
// to hear, and when) and the help.
#include "game/GameScreen.h"

#include "game/Summaries.h"
#include "game/Web.h"
#include "game/frmAbout.h"
#include "game/frmMessages.h"
#include "game/frmReader.h"

#include <forms/Application.h>
#include <forms/MsgBox.h>
#include <forms/Strings.h>

using forms::vbCrLf;

void GameScreen::mnuGameNew_Click() {
    Reported(m_report, " in mnuGameNew_Click()", [&] {
        if (!m_turn.GameInProgress()) {
            return;
        }
        const int answer = Question("There is already a game in progress." + std::string(vbCrLf) +
                                    "Are you sure you want to start a new game?" + std::string(vbCrLf));
        if (answer == forms::vbYes) {
            BeginGame();
        } else {
            // The words send the player to the dice, wherever the question was asked from.
            FocusDiceQuietly();
            StopSpeech();
            SpeakReading(" your dice " + lstDice.Text());
        }
    });
}

void GameScreen::mnuGameReader_Click() {
    try {
        {
            frmReader window(m_speech, frmReader::Opening::FromMenu);
            window.Show(forms::vbModal);
        }
        m_speech.SaveScreenReader();
        m_speech.CreateWindowEyesSpeechIfChosen();
    } catch (...) {
        try {
            forms::MsgBox(forms::Err::Current().Description() + "mnuGameReader_Click()", forms::vbOKOnly);
        } catch (...) {
            // The report itself could not be shown.
        }
    }
}

void GameScreen::mnuGameExit_Click() {
    Reported(m_report, " in mnuGameExit_Click()", [&] { Unload(); });
}

void GameScreen::mnuOptionsStatus_Click() {
    Reported(m_report, " in mnuOptionsStatus_Click()", [&] {
        StopSpeech();
        SpeakReading(txtStatus.Text());
    });
}

// The two overviews speak only while a game is being played: between the last scoring and the
// next game (the final sheet, the play-again question) the card is the final one and the dice
// are no longer the player's.
void GameScreen::mnuOptionsDice_Click() {
    Reported(m_report, " in mnuOptionsDice_Click()", [&] {
        if (!m_turn.GameInProgress()) {
            return;
        }
        StopSpeech();
        SpeakReading(DiceSummary(Game(), m_turn.Marks()));
    });
}

void GameScreen::mnuOptionsScore_Click() {
    Reported(m_report, " in mnuOptionsScore_Click()", [&] {
        if (!m_turn.GameInProgress()) {
            return;
        }
        const std::string summary = ScoreSummary(Game(), m_report);
        StopSpeech();
        SpeakReading(summary);
    });
}

void GameScreen::mnuOptionsTurn_Click() {
    Reported(m_report, " in mnuOptionsTurn_Click()", [&] {
        if (!m_turn.GameInProgress()) {
            return;
        }
        const std::string summary = TurnSummary(m_turn);
        StopSpeech();
        SpeakReading(summary);
    });
}

// The repeat is said again, not kept again: the log stays the player's record of the game.
void GameScreen::mnuOptionsRepeat_Click() {
    Reported(m_report, " in mnuOptionsRepeat_Click()", [&] {
        StopSpeech();
        SpeakReading(m_messages.Last());
    });
}

void GameScreen::mnuOptionsMessages_Click() {
    Reported(m_report, " in mnuOptionsMessages_Click()", [&] {
        StopSpeech();
        frmMessages window(m_messages.NewestFirst());
        window.Show(forms::vbModal, this);
    });
}

void GameScreen::mnuOptionsSelectAll_Click() {
    Reported(m_report, " in mnuOptionsSelectAll_Click()", [&] {
        StopSpeech();
        // Die by die, as the player could mark them, each shown before the next is marked.
        for (int i = 0; i < DiceCount; ++i) {
            m_turn.SetMark(i, true);
            ShowMark(i);
        }
        StopSpeech();
        Speak("All dice selected, press enter to roll all dice.  ");
    });
}

// The toolkit has turned the item's check over by the time it is chosen; the choice is kept at
// once, for this game and the next start.
void GameScreen::mnuOptionsResults_Click() {
    Reported(m_report, " in mnuOptionsResults_Click()", [&] {
        SaveSpeakResults(mnuOptionsResults.Checked() ? SpeakResults::On : SpeakResults::Off);
        StopSpeech();
        Speak(mnuOptionsResults.Checked() ? "Speak results on" : "Speak results off");
    });
}

void GameScreen::mnuOptionsSounds_Click() {
    Reported(m_report, " in mnuOptionsSounds_Click()", [&] {
        SaveSoundEffects(mnuOptionsSounds.Checked() ? SoundSwitch::On : SoundSwitch::Off);
        StopSpeech();
        Speak(mnuOptionsSounds.Checked() ? "Sound effects on" : "Sound effects off");
    });
}

void GameScreen::mnuHelpAbout_Click() {
    Reported(m_report, " in mnuHelpAbout_Click()", [&] {
        frmAbout about;
        about.Show(forms::vbModal, this);
    });
}

void GameScreen::mnuHelpContents_Click() {
    Reported(m_report, " in mnuHelpContents_Click()", [&] { Web::RunHelp(forms::App.HelpFile()); });
}
