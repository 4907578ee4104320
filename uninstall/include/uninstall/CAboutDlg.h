#pragma once
// The About box (dialog 100), reached from the uninstall window's system menu entry.
#include "afx/Dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
