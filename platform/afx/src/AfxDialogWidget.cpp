#include "AfxDialogWidget.h"

#include "afx/Dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

AfxDialogWidget::AfxDialogWidget(CDialog& owner, QWidget* parent) : QDialog(parent), m_owner(owner) {}

AfxDialogWidget::~AfxDialogWidget() {
    m_owner.WidgetsDestroyed();
}

bool AfxDialogWidget::IsChild() const {
    const auto& t = m_owner.GetTemplate();
    return t && (t->style & DS_CHILD);
}

void AfxDialogWidget::keyPressEvent(QKeyEvent* event) {
    if (IsChild()) {
        // A child dialog (a property page) leaves the dialog keys to the window it sits in.
        QWidget::keyPressEvent(event);
        return;
    }
    const bool altSpace = event->key() == Qt::Key_Space && event->modifiers() == Qt::AltModifier;
    // Qt makes a context-menu event of the Menu key only; Shift+F10 means the same to a user.
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (altSpace || shiftF10) {
        m_owner.ShowSystemMenu();  // where the window manager leaves Alt+Space to the window
        return;
    }
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: m_owner.PressEnter(); break;
    case Qt::Key_Escape: m_owner.OnCommand(IDCANCEL); break;
    default:
        // QWidget's, not QDialog's: the dialog's own Enter and Escape handling is replaced.
        QWidget::keyPressEvent(event);
        break;
    }
}

void AfxDialogWidget::closeEvent(QCloseEvent* event) {
    if (m_owner.GetResult()) {
        event->accept();
        return;
    }
    // The close box is the system menu's Close: the dialog decides, through OnSysCommand.
    event->ignore();
    m_owner.OnSysCommand(SC_CLOSE, 0);
}

void AfxDialogWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (IsChild()) {
        event->ignore();  // a child dialog has no system menu of its own
        return;
    }
    event->accept();
    m_owner.ShowSystemMenu();
}
