#include "game/MessageBoxReport.h"

#include <forms/MsgBox.h>
#include <forms/Strings.h>

void MessageBoxReport::CommonReport(const forms::Err& error, std::string_view tag) {
    try {
        forms::MsgBox("Error: " + forms::CStr(error.Number()) + " " + error.Description() + std::string(tag),
                      forms::vbInformation, std::string(GameTitle));
    } catch (...) {
        // The report itself could not be shown: there is nobody left to tell.
    }
}

void MessageBoxReport::ShowError(const std::string& description, std::string_view tag) {
    try {
        forms::MsgBox(description + " " + std::string(tag), forms::vbOKOnly);
    } catch (...) {
        try {
            forms::MsgBox(forms::Err::Current().Description() + " " + " ShowError()", forms::vbOKOnly);
        } catch (...) {
            // Neither box could be shown.
        }
    }
}
