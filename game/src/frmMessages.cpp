#include "game/frmMessages.h"

frmMessages::frmMessages(std::vector<std::string> newestFirst) : m_messages(std::move(newestFirst)) {
    SetCaption("Messages");
    SetBorderStyle(forms::BorderStyle::FixedDialog);
    SetClientSize(6000, 3600);

    // No name of its own: the window's title says what the list holds, and a screen reader
    // would say it again as the list's name when the window opens.
    lstMessages.Move(120, 120, 5760, 2800);
    lstMessages.SetTabIndex(0);
    btnClose.SetCaption("Close");
    btnClose.Move(4600, 3100, 1260, 345);
    btnClose.SetTabIndex(1);
    btnClose.SetDefault(true);
    btnClose.SetCancel(true);
    btnClose.Click = [this] { Unload(); };
}

void frmMessages::Form_Load() {
    for (const std::string& message : m_messages) {
        lstMessages.AddItem(message);
    }
    if (lstMessages.ListCount() > 0) {
        lstMessages.SetListIndex(0);
    }
}
