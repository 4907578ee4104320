#pragma once
// What every control of a form has: its place in twips, visibility, tab order, focus, and the
// KeyDown and GotFocus events. A control is a Qt widget that also derives from Control; it is
// created on a form (parented to the form's client area) and owned by it.
//
// Events, as the runtime raises them:
// - KeyDown(KeyCode, Shift): every key pressed while the control has focus, after the form's
//   Form_KeyDown when the form previews keys. A handler (the form's or the control's) that sets
//   KeyCode to 0 swallows the key; otherwise the control's own processing follows (a list moves,
//   a check list toggles on Space, a button is pressed).
// - GotFocus(): the focus moved to this control from another control of the same form (Tab, a
//   click, SetFocus), or the form was shown and this control got its first focus. Not raised
//   when the form is only activated again (after a message box or a modal form closes, or after
//   a switch between programs): the control that had focus keeps it.
#include <functional>
#include <string>
#include "forms/Integer.h"

class QWidget;

namespace forms {

class Form;

class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    const std::string& Name() const { return m_name; }
    Form& Parent() const { return *m_form; }
    QWidget& Widget() const { return *m_widget; }

    // Place and size in twips, relative to the form's client area.
    void Move(int left, int top, int width, int height);
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    void SetVisible(bool visible);
    bool Visible() const;
    void SetEnabled(bool enabled);
    bool Enabled() const;

    // The place in the form's tab order: Tab visits tab stops by increasing index (equal indexes
    // in creation order).
    void SetTabIndex(int index);
    int TabIndex() const { return m_tabIndex; }
    // A control that is not a tab stop is skipped by Tab but still takes focus from a click or
    // SetFocus.
    void SetTabStop(bool tabStop);
    bool TabStop() const { return m_tabStop; }

    // Gives the control the keyboard focus (raises GotFocus when it comes from another control).
    void SetFocus();
    bool HasFocus() const;

    // The name a screen reader says for the control.
    void SetAccessibleName(const std::string& name);

    std::function<void(Integer& KeyCode, Integer Shift)> KeyDown;
    std::function<void()> GotFocus;

protected:
    // `widget` is the derived object itself, already constructed as a widget of
    // form.ClientArea(). Registers the control with the form.
    Control(Form& form, QWidget& widget, std::string name);

    // The control's own processing of a key that no handler swallowed, before the widget's:
    // true when the key was used up here.
    virtual bool HandleOwnKey(int keyCode, int shift);

private:
    friend class Form;

    Form* m_form;
    QWidget* m_widget;
    std::string m_name;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    int m_tabIndex = 0;
    bool m_tabStop = true;
};

}  // namespace forms
