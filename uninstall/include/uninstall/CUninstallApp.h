#pragma once
// The uninstaller's application object: shows the uninstall window modally and ends when it
// closes. The window's initialisation decides everything else (relocation, description).
#include "afx/WinApp.h"

class CUninstallApp : public CWinApp {
public:
    BOOL InitInstance() override;
};
