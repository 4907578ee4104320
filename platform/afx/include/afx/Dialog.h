#pragma once
// A dialog built from a DIALOG template of the current module and rendered with Qt widgets:
// static texts as QLabel, edit boxes as QLineEdit, buttons as QPushButton, check boxes as
// QCheckBox, icons as labels showing the icon. Positions and sizes are the template's dialog
// units mapped through the dialog font's base units. Keyboard: Tab order is template order,
// Alt+letter from "&" in button and check box texts, Enter presses the focused button or else
// the default button or else runs OnOK, Escape and the close box run OnCancel, Shift+F10 or the
// Menu key open the system menu stand-in. A static text names the control that follows it for
// a screen reader.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include "afx/DialogTemplate.h"
#include "afx/Icon.h"
#include "afx/MessageBox.h"
#include "afx/SystemMenu.h"
#include "afx/Wnd.h"
#include "com/ControlInterfaces.h"

#pragma GCC visibility push(default)

class CDataExchange;
class QAbstractButton;
class QDialog;
class AfxDialogWidget;

using INT_PTR = std::intptr_t;

constexpr UINT SC_CLOSE = 0xF060;
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(std::intptr_t{-1});
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(std::intptr_t{-2});
constexpr UINT SWP_NOSIZE = 0x1;
constexpr UINT SWP_NOMOVE = 0x2;

class CDialog : public CWnd {
public:
    // The template is read from the current module (AfxGetResourceHandle) at construction.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Builds the widgets (if not yet built), runs OnInitDialog, shows the dialog modally and
    // returns the result given to EndDialog; -1 when the template is missing or malformed.
    virtual INT_PTR DoModal();
    // Builds the widgets and runs OnInitDialog without showing, for pages and tests. A child
    // dialog is placed into `parent`. False when the template cannot be loaded.
    bool Create(QWidget* parent = nullptr);
    void EndDialog(int result);
    // The result given to EndDialog, once it was called.
    std::optional<int> GetResult() const { return m_result; }

    virtual BOOL OnInitDialog();  // runs UpdateData(FALSE); returns TRUE
    virtual void OnOK();          // UpdateData(TRUE), then EndDialog(IDOK) if it succeeded
    virtual void OnCancel();      // EndDialog(IDCANCEL)
    // A button click or keyboard command; the default sends IDOK to OnOK and IDCANCEL to
    // OnCancel and returns FALSE for anything else.
    virtual BOOL OnCommand(UINT id);
    // A system menu command; SC_CLOSE runs OnCancel.
    virtual void OnSysCommand(UINT id, LPARAM param);
    virtual void DoDataExchange(CDataExchange* dx);
    // False when a validation failed (the failing control then has the focus).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // Null when the template has no control of that id (or before Create).
    CWnd* GetDlgItem(int id);
    void SetIcon(HICON icon, BOOL bigIcon);
    // HWND_TOPMOST keeps the dialog above other windows; with SWP_NOMOVE and SWP_NOSIZE the
    // position and size stay.
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
    // The system menu stand-in, which starts with "&Close" (SC_CLOSE). `revert` resets it.
    CMenu* GetSystemMenu(BOOL revert);
    int MessageBox(const std::string& text, const std::string& caption = {}, UINT flags = MB_OK);

    // Loaded at construction; empty when the template could not be loaded.
    const std::optional<DialogTemplate>& GetTemplate() const { return m_template; }

private:
    friend class AfxDialogWidget;
    void BuildControls();
    QWidget* MakeControl(const DialogItemTemplate& item, QDialog& dialog);
    // Connects a button's click to OnCommand(id).
    QWidget* SendsCommand(QAbstractButton* button, int id);
    void DestroyWidgets();
    void WidgetsDestroyed();
    void ShowSystemMenu();
    void PressEnter();

    CWnd* m_parent;
    HMODULE m_module;
    std::optional<DialogTemplate> m_template;
    std::string m_templateError;
    // Owned, unless its Qt parent deletes it first; null when not built.
    AfxDialogWidget* m_dialog = nullptr;
    std::map<int, std::unique_ptr<CWnd>> m_items;
    CMenu m_systemMenu;
    std::optional<int> m_result;
};

#pragma GCC visibility pop
