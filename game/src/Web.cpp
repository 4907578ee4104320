#include "game/Web.h"

#include <forms/Err.h>
#include <forms/MsgBox.h>
#include <shell/Shell.h>

namespace Web {

void RunHelp(const std::string& file) {
    try {
        ShellExecute(nullptr, nullptr, file, "", "/", SW_SHOWNORMAL);
    } catch (...) {
        try {
            forms::MsgBox(forms::Err::Current().Description() + " in RunHelp()", forms::vbOKOnly);
        } catch (...) {
            // The report itself could not be shown.
        }
    }
}

}  // namespace Web
