/*
 * Shows a message box and returns the identifier of the button pressed. An installed handler gets
 * the text, caption and flags instead, and its answer is returned before any Qt object is made.
 */
#include "afx/MessageBox.h"

#include "QtApplication.h"
#include "sys/WindowHandle.h"

#include <QMessageBox>
#include <QWidget>

namespace {

AfxMessageBoxHandler& Handler() {
    static AfxMessageBoxHandler handler;
    return handler;
}

QMessageBox::Icon IconOf(UINT flags) {
    // Bits 4 to 7 of the flags choose the icon and bits 0 to 3 the buttons, so each switch masks
    // out its own part.
    switch (flags & 0xF0) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

int AfxMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT flags) {
    if (Handler()) {
        return Handler()(text, caption, flags);
    }
    // Qt needs an application object before a widget can be constructed.
    AfxEnsureApplication();
    QMessageBox box(IconOf(flags), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, WidgetOf(owner));
    switch (flags & 0xF) {
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return IDOK;
    }
}

void AfxSetMessageBoxHandler(AfxMessageBoxHandler handler) {
    // Setting an empty handler brings the Qt box back.
    Handler() = std::move(handler);
}
