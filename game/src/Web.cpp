#include "game/Web.h"

#include <forms/Err.h>
#include <forms/Help.h>
#include <forms/MsgBox.h>

namespace Web {

void RunHelp(const std::string& file) {
    try {
        forms::OpenHelpFile(nullptr, nullptr, file, "/");
    } catch (...) {
        try {
            forms::MsgBox(forms::Err::Current().Description() + " in RunHelp()", forms::vbOKOnly);
        } catch (...) {
            // The report itself could not be shown.
        }
    }
}

}  // namespace Web
