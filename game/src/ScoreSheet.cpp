#include "game/ScoreSheet.h"

#include "game/JFW.h"

#include <forms/KeyCodes.h>
#include <forms/MsgBox.h>
#include <forms/Strings.h>

ScoreSheet::ScoreSheet(Functions& rules, const Globals& game, JFW& speech)
    : m_rules(rules), m_game(game), m_speech(speech) {
    SetCaption("Score sheet");
    SetBorderStyle(forms::BorderStyle::FixedDialog);
    SetClientSize(3000, 5000);
    SetKeyPreview(true);

    lstScore.Move(500, 0, 2000, 3960);
    lstScore.SetTabIndex(0);
    lstScore.SetAccessibleName("Score sheet");
    lstScore.KeyDown = [this](forms::Integer& KeyCode, forms::Integer Shift) {
        lstScore_KeyDown(KeyCode, Shift);
    };
    btnOK.SetCaption("OK");
    btnOK.Move(1000, 4500, 1000, 300);
    btnOK.SetTabIndex(1);
    btnOK.Click = [this] { btnOK_Click(); };
}

// This window's reports name only the procedure: " Score : " and the tag.
template <class Body>
void ScoreSheet::Reported(const char* tag, Body body) {
    try {
        body();
    } catch (...) {
        try {
            forms::MsgBox(std::string(" Score : ") + tag, forms::vbOKOnly);
        } catch (...) {
            // The report itself could not be shown.
        }
    }
}

void ScoreSheet::Form_Load() {
    Reported(" Form_Load()", [&] {
        m_speech.Speak(" The game is over.  Here is your final score sheet.  ");
        LoadScoreListBox();
        lstScore.SetListIndex(lstScore.ListCount() - 1);
    });
}

void ScoreSheet::LoadScoreListBox() {
    Reported(" LoadScoreListBox()", [&] {
        m_rules.ComputeTotals();
        lstScore.Clear();
        for (std::size_t i = 0; i < ScoreRows; ++i) {
            lstScore.AddItem(std::string(ScoreLabels[i]) + forms::CStr(m_game.ScoreCard[i]));
        }
    });
}

void ScoreSheet::Form_KeyDown(forms::Integer& /*KeyCode*/, forms::Integer /*Shift*/) {}

void ScoreSheet::lstScore_KeyDown(forms::Integer& KeyCode, forms::Integer /*Shift*/) {
    Reported(" lstScore_KeyDown()", [&] {
        if (KeyCode == forms::vbKeyReturn) {
            btnOK_Click();
        }
    });
}

void ScoreSheet::btnOK_Click() {
    Reported(" btnOK_Click()", [&] { Unload(); });
}
