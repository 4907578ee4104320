#include "uninstall/CAboutDlg.h"

#include "uninstall/UninstallResources.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
