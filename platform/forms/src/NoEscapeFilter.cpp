#include "NoEscapeFilter.h"

#include <QKeyEvent>

namespace forms {

bool NoEscapeFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace forms
