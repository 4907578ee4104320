#include "testsupport/ModalWindow.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

void AtModalLoopStart(std::function<void()> action) {
    AtModalLoopStart(*qApp, std::move(action));
}

void AtModalLoopStart(QObject& context, std::function<void()> action) {
    QTimer::singleShot(0, &context, std::move(action));
}

QWidget* ReadyModalWindow() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) {
        return nullptr;
    }
    if (QApplication::activeWindow() != modal || !QApplication::focusWidget()) {
        modal->activateWindow();
        return nullptr;
    }
    return modal;
}

void WhenModalReady(std::function<bool(QWidget&)> accept, std::function<void(QWidget&)> action,
                    int intervalMs) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll,
                     [poll, accept = std::move(accept), action = std::move(action)] {
                         QWidget* modal = QApplication::activeModalWidget();
                         if (!modal || !accept(*modal) || !ReadyModalWindow()) {
                             return;
                         }
                         poll->stop();
                         poll->deleteLater();
                         action(*modal);
                     });
    poll->start(intervalMs);
}
