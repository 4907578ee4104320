#include "ReturnActivation.h"

#include "forms/Form.h"

#include <QApplication>

namespace forms {

void ActivateAtOnce(QWidget* window) {
    window->activateWindow();
    if (QApplication::activeWindow() == window) {
        return;
    }
    // activateWindow() only asks the window system, whose answer comes through the event loop;
    // Qt keeps no other way to move its active window now, which the keys that follow rely on.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
}

void ReturnActivation(QWidget* previous, const QWidget* closing) {
    // While a modal window is still up, nothing behind it may become active.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != closing && modal->isVisible()) {
        previous = modal;
    }
    if (!previous || !previous->isVisible() || previous == closing) {
        previous = nullptr;
        const std::vector<Form*> loaded = Forms();
        for (auto it = loaded.rbegin(); it != loaded.rend() && !previous; ++it) {
            if (*it != closing && (*it)->isVisible()) {
                previous = *it;
            }
        }
    }
    if (previous && QApplication::activeWindow() != previous) {
        ActivateAtOnce(previous);
    }
}

}  // namespace forms
