#include "afx/Wnd.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

void CWnd::SetWindowText(const std::string& text) {
    const QString value = QString::fromStdString(text);
    if (auto* label = qobject_cast<QLabel*>(m_widget)) {
        label->setText(value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(m_widget)) {
        edit->setText(value);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_widget)) {
        plain->setPlainText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(m_widget)) {
        button->setText(value);
    } else if (m_widget) {
        m_widget->setWindowTitle(value);
    }
}

std::string CWnd::GetWindowText() const {
    QString value;
    if (auto* label = qobject_cast<QLabel*>(m_widget)) {
        value = label->text();
    } else if (auto* edit = qobject_cast<QLineEdit*>(m_widget)) {
        value = edit->text();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_widget)) {
        value = plain->toPlainText();
    } else if (auto* button = qobject_cast<QAbstractButton*>(m_widget)) {
        value = button->text();
    } else if (m_widget) {
        value = m_widget->windowTitle();
    }
    return value.toStdString();
}

// "Visible" is the window's own state, as the platform keeps it: a control of a dialog that is
// not shown yet is still visible.
BOOL CWnd::ShowWindow(int command) {
    if (!m_widget) {
        return FALSE;
    }
    const BOOL wasVisible = m_widget->isHidden() ? FALSE : TRUE;
    m_widget->setVisible(command != SW_HIDE);
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    return m_widget && !m_widget->isHidden() ? TRUE : FALSE;
}

BOOL CWnd::EnableWindow(BOOL enable) {
    if (!m_widget) {
        return FALSE;
    }
    const BOOL wasDisabled = m_widget->isEnabled() ? FALSE : TRUE;
    m_widget->setEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return m_widget && m_widget->isEnabled() ? TRUE : FALSE;
}

void CWnd::SetFocus() {
    if (m_widget) {
        m_widget->setFocus(Qt::OtherFocusReason);
    }
}
