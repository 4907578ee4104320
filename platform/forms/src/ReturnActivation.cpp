#include "ReturnActivation.h"

#include "forms/Form.h"

#include <QApplication>

namespace forms {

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
        previous->activateWindow();
        QApplication::setActiveWindow(previous);
    }
}

}  // namespace forms
