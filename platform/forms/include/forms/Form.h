#pragma once
// A form: a top-level window of the program with its controls, menus and life cycle.
//
// Life cycle, as the runtime has it:
// - Load() raises Form_Load once and puts the form at the end of Forms(); Show() loads first
//   when needed.
// - Show(vbModal, owner) shows the form modally (no other window of the program takes input)
//   and returns when the form has been unloaded or hidden; Show(vbModeless) returns at once.
//   On a form's first showing its lowest-tab-index control takes the focus and its GotFocus
//   runs within Show, whenever the window system gets round to activating the window.
// - Forms need the program's QApplication to exist.
// - Unload() raises Form_Unload(Cancel); unless a handler set Cancel the form is hidden and
//   leaves Forms(). The close box and the system menu's Close take the same path. An unloaded
//   form may be loaded again (Form_Load runs again). The object itself lives on until its owner
//   destroys it.
// - The program ends when its last visible window closes (the toolkit's rule).
//
// Keys: with KeyPreview set, Form_KeyDown sees every key pressed in the form before the focused
// control's KeyDown handler; either may set KeyCode to 0 to swallow the key. Keys no handler
// swallowed then get the control's own processing; Enter presses the default button (unless a
// button has focus: it presses that one) and Escape the cancel button; F1 opens App.HelpFile()
// in its registered viewer, or says in a box why it cannot (OpenHelpFile). Tab belongs to the
// focus movement and reaches no handler; menu shortcuts reach only their menu item. Modifier keys are keys of their own (16, 17, 18).
#include <QWidget>
#include <memory>
#include <string>
#include <vector>
#include "forms/Integer.h"

class QEventLoop;
class QKeyEvent;
class QMenuBar;
class QVBoxLayout;

namespace forms {

class CommandButton;
class Control;
class HostedControl;
class Menu;

enum FormShowConstants { vbModeless = 0, vbModal = 1 };
enum class BorderStyle { Sizable, FixedDialog };

class Form : public QWidget {
public:
    Form();
    ~Form() override;

    void Load();
    bool Loaded() const { return m_loaded; }
    void Show(FormShowConstants mode = vbModeless, Form* owner = nullptr);
    void Hide();
    // False when a Form_Unload handler cancelled.
    bool Unload();

    void SetCaption(const std::string& caption);
    std::string Caption() const;
    // Size of the client area (below the menu bar) in twips.
    void SetClientSize(int width, int height);
    void SetBorderStyle(BorderStyle style);
    void SetKeyPreview(bool preview) { m_keyPreview = preview; }
    bool KeyPreview() const { return m_keyPreview; }

    // A top-level menu of the form's menu bar ("&Game").
    Menu& AddMenu(const std::string& caption);

    // Makes `widget`, a widget of ClientArea() made elsewhere, a control of this form.
    HostedControl& Host(QWidget& widget, const std::string& name);

    // The control that has (or, while the window is inactive, last had) the focus.
    Control* ActiveControl() const { return m_activeControl; }
    // The widget that controls are placed on.
    QWidget& ClientArea() const { return *m_client; }
    const std::vector<Control*>& Controls() const { return m_controls; }

protected:
    virtual void Form_Load() {}
    virtual void Form_Unload(bool& Cancel);
    virtual void Form_KeyDown(Integer& KeyCode, Integer Shift);

    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class Control;
    friend class CommandButton;

    void AddControl(Control& control);
    void RemoveControl(Control& control);
    void UpdateTabOrder();
    // Whether a button takes the form's default (or cancel) role or gives it up.
    enum class ButtonRole { Taken, GivenUp };
    void SetDefaultButton(CommandButton* button, ButtonRole role);
    void SetCancelButton(CommandButton* button, ButtonRole role);
    void OnFocusChanged(QWidget* now);
    Control* ControlOf(const QWidget* widget) const;
    // Runs a key through the handlers and the runtime's own processing; true when used up.
    bool DispatchKey(Control* control, const QKeyEvent& event);
    struct KeyInFlight;
    // Each step runs one handler and says whether the key goes on to the next.
    bool PassToForm(KeyInFlight& key);
    bool PassToControl(Control& control, KeyInFlight& key);
    bool RunDefaultKeys(int keyCode);
    bool IsMenuShortcut(const QKeyEvent& event) const;
    bool RunUnload();
    void ShowModal(Form* owner, Control* first);
    void SizeClientArea();
    Control* ChooseFirstFocus();
    void EnterFirstFocus(Control* first);
    void Activate();

    QVBoxLayout* m_layout;
    QWidget* m_client;
    QMenuBar* m_menuBar = nullptr;
    std::vector<std::unique_ptr<Menu>> m_menus;
    std::vector<Control*> m_controls;
    std::vector<std::unique_ptr<HostedControl>> m_hosted;
    Control* m_activeControl = nullptr;
    CommandButton* m_defaultButton = nullptr;
    CommandButton* m_cancelButton = nullptr;
    QEventLoop* m_modalLoop = nullptr;
    QMetaObject::Connection m_focusConnection;
    bool m_loaded = false;
    bool m_keyPreview = false;
    bool m_inUnload = false;
    bool m_closingAfterUnload = false;
    bool m_clientSized = false;
};

// The loaded forms, in loading order.
std::vector<Form*> Forms();

}  // namespace forms
