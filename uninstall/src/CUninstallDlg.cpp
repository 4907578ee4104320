#include "uninstall/CUninstallDlg.h"

#include "afx/AfxModule.h"
#include "afx/DataExchange.h"
#include "registry/Registry.h"
#include "sys/Errors.h"
#include "sys/Files.h"
#include "uninstall/CAboutDlg.h"
#include "uninstall/DescriptionCheck.h"
#include "uninstall/OwnPath.h"
#include "uninstall/Relocation.h"
#include "uninstall/RemovalEngine.h"
#include "uninstall/RestartDelete.h"
#include "uninstall/UninstallDescription.h"
#include "uninstall/UninstallResources.h"

#include <unistd.h>
#include <QWidget>
#include <cstdio>

namespace {

constexpr int RelocationFailedExitCode = 1;

// The design ends the process from inside the window's initialisation, before the window shows.
[[noreturn]] void EndProcess(int code) {
    std::fflush(nullptr);
    ::_exit(code);
}

}  // namespace

CUninstallDlg::CUninstallDlg() : CDialog(IDD_UNINSTALL) {
    AppIcon = AfxLoadIcon(nullptr, IDR_MAINFRAME);
}

CUninstallDlg::~CUninstallDlg() {
    if (AppIcon) {
        DestroyIcon(AppIcon);
    }
}

void CUninstallDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_NAME, DisplayName);
}

BOOL CUninstallDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    AddAboutEntry();
    SetIcon(AppIcon, TRUE);
    SetIcon(AppIcon, FALSE);
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    m_realPath = ProgramPath();
    OwnPath = MakeOwnPath(m_realPath);
    if (IsInstalledUninstallerName(OwnPath)) {
        RelocateAndEnd();
    }
    // Whatever the user answers, this file goes at the next start; if it cannot be listed, it
    // stays, and the user is the one who can remove it.
    if (!ScheduleDeleteAtRestart(m_realPath)) {
        MessageBox("The uninstaller's file " + m_realPath +
                       " cannot be listed for deletion at the next system start. Delete it yourself "
                       "once the uninstaller has closed.",
                   "Uninstall", MB_OK | MB_ICONEXCLAMATION);
    }
    LoadDescription();
    // The default focus rule puts the focus on the first tab stop, the name box.
    return TRUE;
}

void CUninstallDlg::AddAboutEntry() {
    const std::string about = AfxLoadString(IDS_ABOUTBOX);
    if (about.empty()) {
        return;
    }
    CMenu* menu = GetSystemMenu(FALSE);
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
}

void CUninstallDlg::RelocateAndEnd() {
    const RelocationResult result = RelocateUninstaller(m_realPath);
    if (!result.started) {
        MessageBox(result.failure, "Uninstall", MB_OK | MB_ICONEXCLAMATION);
        EndProcess(RelocationFailedExitCode);
    }
    EndProcess(0);
}

void CUninstallDlg::LoadDescription() {
    ReadUninstallDescription(m_realPath, Lines);
    // Fewer than three lines, or any line that is not text or names a path that is relative,
    // reaches through "..", or makes the root a base: nothing may be removed on its account.
    if (FindDescriptionProblem(Lines)) {
        MessageBox("Cannot extract Uninstall information!", "Error", MB_OK);
        EndProcess(0);
    }
    ProgramName = Lines[0];
    FirstBaseFolder = Lines[1];
    SecondBaseFolder = Lines[2];
    DisplayName = ProgramName;
    UpdateData(FALSE);
    UseInstallationRegistry();
}

// The copy runs away from the installation it removes, whose machine registry holds its entries:
// the installation of the uninstaller it copies, the description's last file. Read before any
// file goes, since the file that names that registry is one of them.
void CUninstallDlg::UseInstallationRegistry() {
    // The name and the two base folders come first; a sound description has a file after them.
    constexpr std::size_t HeaderLines = 3;
    if (Lines.size() <= HeaderLines) {
        return;
    }
    const std::string& uninstaller = Lines.back();
    if (RegUseInstallationFolder(uninstaller.substr(0, uninstaller.rfind('/'))) != ERROR_SUCCESS) {
        MessageBox(GetLastErrorText(), "Uninstall", MB_OK | MB_ICONEXCLAMATION);
        EndProcess(0);
    }
}

BOOL CUninstallDlg::OnCommand(UINT id) {
    switch (id) {
    case IDC_YES: RemoveProgram(); return TRUE;
    case IDC_NO: OnOK(); return TRUE;
    default: return CDialog::OnCommand(id);
    }
}

void CUninstallDlg::OnSysCommand(UINT id, LPARAM param) {
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(id, param);
}

void CUninstallDlg::RemoveProgram() {
    RemovalEngine engine(*this);
    engine.Run({Lines, ProgramName, FirstBaseFolder, SecondBaseFolder});
}

void CUninstallDlg::ShowItem(int id, bool show) {
    if (CWnd* item = GetDlgItem(id)) {
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
}

void CUninstallDlg::ShowRemovingState(const std::string& progressText) {
    ShowItem(IDC_QUESTION_ICON, false);
    ShowItem(IDC_YES, false);
    ShowItem(IDC_NO, false);
    if (CWnd* label = GetDlgItem(IDC_LABEL)) {
        label->SetWindowText(progressText);
    }
    // The run blocks this thread; paint the progress line now so the user sees it.
    if (QWidget* window = GetWidget()) {
        window->repaint();
    }
}

void CUninstallDlg::HideLabel() {
    ShowItem(IDC_LABEL, false);
}

void CUninstallDlg::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
    MessageBox(text, caption, MB_OK | (icon == MessageIcon::Exclamation ? MB_ICONEXCLAMATION : 0u));
}

void CUninstallDlg::CloseWindow() {
    OnOK();
}
