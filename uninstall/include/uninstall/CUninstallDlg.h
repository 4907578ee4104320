#pragma once
// The uninstall window (dialog 102): names the program, asks, and runs the removal on Yes. Its
// initialisation first relocates the installed uninstaller to a temporary copy, or, in the copy,
// schedules the copy's own deletion and reads the description appended to it.
#include "afx/Dialog.h"
#include "uninstall/RemovalWindow.h"

#include <string>
#include <vector>

class CUninstallDlg : public CDialog, private RemovalWindow {
public:
    CUninstallDlg();
    ~CUninstallDlg() override;

    std::vector<std::string> Lines;
    std::string ProgramName;
    std::string FirstBaseFolder;
    std::string SecondBaseFolder;
    std::string OwnPath;  // upper-cased, for the name rule only
    std::string DisplayName;
    HICON AppIcon = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id) override;
    void OnSysCommand(UINT id, LPARAM param) override;

private:
    void AddAboutEntry();
    [[noreturn]] void RelocateAndEnd();
    void LoadDescription();
    void UseInstallationRegistry();
    void RemoveProgram();

    void ShowRemovingState(const std::string& progressText) override;
    void HideLabel() override;
    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
    void CloseWindow() override;
    void ShowItem(int id, bool show);

    std::string m_realPath;  // the running file as it is named; every file operation uses it
};
