#include "game/JFW.h"

#include "game/MessageBoxReport.h"
#include "game/frmReader.h"

#include <forms/Err.h>
#include <forms/Settings.h>
#include <forms/Strings.h>

namespace {

// Runs `body`; a failure goes to ShowError with the operation's tag.
template <class Body>
void Shown(const char* tag, Body body) {
    try {
        body();
    } catch (...) {
        MessageBoxReport::ShowError(forms::Err::Current().Description(), tag);
    }
}

}  // namespace

bool JFW::ReaderIs(const char* reader) const {
    return forms::Trim(ScreenReader) == reader;
}

void JFW::Speak(const std::string& text) {
    Shown(" Speak()", [&] {
        if (ReaderIs("JFW")) {
            JFWSayString(text.c_str(), 0);
        } else if (ReaderIs("WE") && !text.empty()) {
            WindowEyesSpeech.Call("SpeakString", {VARIANT::Str(text)});
        }
    });
}

void JFW::StopSpeech() {
    Shown(" StopSpeech()", [&] {
        if (ReaderIs("JFW")) {
            JFWStopSpeech();
        } else if (ReaderIs("WE")) {
            WindowEyesSpeech.Call("Silence");
        }
    });
}

void JFW::GetScreenReader() {
    Shown(" GetScreenReader()", [&] {
        const std::string stored =
            forms::GetSetting(ReaderSettingApp, ReaderSettingSection, ReaderSettingKey, "None");
        if (stored == "None") {
            frmReader window(*this, frmReader::Opening::FirstStart);
            window.Show(forms::vbModal);
            SaveScreenReader();
        } else {
            ScreenReader = stored;
        }
        CreateWindowEyesSpeechIfChosen();
    });
}

void JFW::CreateWindowEyesSpeechIfChosen() {
    if (ReaderIs("WE")) {
        WindowEyesSpeech = forms::CreateObject("GWSpeak.Speak");
    }
}

void JFW::SaveScreenReader() {
    Shown(" SaveScreenReader()", [&] {
        forms::SaveSetting(ReaderSettingApp, ReaderSettingSection, ReaderSettingKey,
                           forms::Trim(ScreenReader));
    });
}
