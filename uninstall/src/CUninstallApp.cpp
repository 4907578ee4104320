#include "uninstall/CUninstallApp.h"

#include "uninstall/CUninstallDlg.h"

BOOL CUninstallApp::InitInstance() {
    Enable3dControls();
    CUninstallDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    // The window's result is not looked at; the program ends when it closes.
    return FALSE;
}
