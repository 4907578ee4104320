#pragma once
// A window of a dialog: the dialog itself or one of its controls. A thin wrapper around the Qt
// widget that renders it; the dialog owns both.
#include <string>
#include "sys/Types.h"
#include "sys/WindowHandle.h"

#pragma GCC visibility push(default)

class QWidget;

class CWnd {
public:
    explicit CWnd(QWidget* widget = nullptr) : m_widget(widget) {}
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd() = default;

    // Static texts, buttons and check boxes: their label ("&" marks the access letter);
    // edit boxes: their text; the dialog: its caption.
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    // SW_HIDE hides, anything else shows. Returns whether it was visible before.
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    // Returns whether it was disabled before.
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    void SetFocus();

    QWidget* GetWidget() const { return m_widget; }
    // The handle other pieces pass around as an owner window.
    HWND GetSafeHwnd() const { return HandleOf(m_widget); }

protected:
    void Attach(QWidget* widget) { m_widget = widget; }

private:
    QWidget* m_widget;
};

#pragma GCC visibility pop
