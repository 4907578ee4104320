#include "game/frmReader.h"

#include "game/JFW.h"
#include "game/MessageBoxReport.h"

#include <forms/MsgBox.h>
#include <forms/Strings.h>

frmReader::frmReader(JFW& speech, Opening opening) : m_speech(speech), m_opening(opening) {
    SetCaption("Screen Reader");
    SetBorderStyle(forms::BorderStyle::FixedDialog);
    SetClientSize(3000, 3500);

    lblReader.SetCaption("Screen Reader");
    lblReader.Move(500, 0, 1000, 195);
    lblReader.SetTabIndex(1);
    lstReader.Move(500, 200, 2000, 1425);
    lstReader.SetTabIndex(0);
    // No name of its own: the window's title says what the list is for, and a screen reader
    // would say the same words again as the list's name when the window opens.
    btnOK.SetCaption("OK");
    btnOK.Move(1000, 3000, 1000, 300);
    btnOK.SetTabIndex(2);
    btnOK.SetDefault(true);
    btnOK.Click = [this] { btnOK_Click(); };
}

void frmReader::Form_Load() {
    lstReader.Clear();
    lstReader.AddItem("JAWS For Windows");
    lstReader.AddItem("Window-Eyes");
    lstReader.SetListIndex(0);
}

void frmReader::btnOK_Click() {
    try {
        switch (lstReader.ListIndex()) {
        case 0: m_speech.ScreenReader = "JFW"; break;
        case 1: m_speech.ScreenReader = "WE"; break;
        default: m_speech.ScreenReader = "None"; break;
        }
        Unload();
    } catch (...) {
        MessageBoxReport::ShowError(forms::Err::Current().Description(), "btnOK_Click()");
    }
}

// At the first start the reader is still empty while the window is open; only a choice made
// here may close it then.
bool frmReader::NoChoiceYet() const {
    const std::string reader = forms::Trim(m_speech.ScreenReader);
    return reader == "None" || (m_opening == Opening::FirstStart && reader.empty());
}

void frmReader::Form_Unload(bool& Cancel) {
    try {
        if (NoChoiceYet()) {
            forms::MsgBox(MustChooseText, forms::vbInformation, Caption());
            Cancel = true;
        }
    } catch (...) {
        MessageBoxReport::ShowError(forms::Err::Current().Description(), "Form_Unload()");
    }
}
