#include "forms/KeyCodes.h"

#include <Qt>
#include <array>

namespace forms {
namespace {

struct KeyMapping {
    int qtKey;
    int keyCode;
};

constexpr std::array kKeys{
    KeyMapping{Qt::Key_Backspace, vbKeyBack},
    KeyMapping{Qt::Key_Tab, vbKeyTab},
    KeyMapping{Qt::Key_Backtab, vbKeyTab},
    KeyMapping{Qt::Key_Return, vbKeyReturn},
    KeyMapping{Qt::Key_Enter, vbKeyReturn},
    KeyMapping{Qt::Key_Shift, vbKeyShift},
    KeyMapping{Qt::Key_Control, vbKeyControl},
    KeyMapping{Qt::Key_Alt, vbKeyMenu},
    KeyMapping{Qt::Key_Pause, 19},
    KeyMapping{Qt::Key_CapsLock, 20},
    KeyMapping{Qt::Key_Escape, vbKeyEscape},
    KeyMapping{Qt::Key_Space, vbKeySpace},
    KeyMapping{Qt::Key_PageUp, vbKeyPageUp},
    KeyMapping{Qt::Key_PageDown, vbKeyPageDown},
    KeyMapping{Qt::Key_End, vbKeyEnd},
    KeyMapping{Qt::Key_Home, vbKeyHome},
    KeyMapping{Qt::Key_Left, vbKeyLeft},
    KeyMapping{Qt::Key_Up, vbKeyUp},
    KeyMapping{Qt::Key_Right, vbKeyRight},
    KeyMapping{Qt::Key_Down, vbKeyDown},
    KeyMapping{Qt::Key_Insert, vbKeyInsert},
    KeyMapping{Qt::Key_Delete, vbKeyDelete},
    KeyMapping{Qt::Key_Menu, 93},
    KeyMapping{Qt::Key_NumLock, 144},
    KeyMapping{Qt::Key_ScrollLock, 145},
};

}  // namespace

int KeyCodeFromQtKey(int qtKey) {
    // Letters and digits have the same codes in both worlds (upper-case ASCII).
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return qtKey;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return vbKeyF1 + (qtKey - Qt::Key_F1);
    }
    for (const auto& key : kKeys) {
        if (key.qtKey == qtKey) {
            return key.keyCode;
        }
    }
    return 0;
}

}  // namespace forms
