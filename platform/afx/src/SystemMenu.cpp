#include "afx/SystemMenu.h"

bool CMenu::AppendMenu(UINT flags, UINT id, const std::string& text) {
    if (!(flags & MF_SEPARATOR) && text.empty()) {
        return false;  // a command without a label cannot be offered
    }
    m_items.push_back({flags, id, text});
    return true;
}
