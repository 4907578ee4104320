#include "Announcer.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWindow>

namespace {

// The accessible object a reader takes as the focus: the focused child of the focus widget (a
// list's current row), else the focus widget, else the active window.
QAccessibleInterface* FocusedAccessible() {
    QObject* object = QGuiApplication::focusObject();
    if (!object) {
        object = QGuiApplication::focusWindow();
    }
    QAccessibleInterface* focused = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    if (!focused) {
        return nullptr;
    }
    if (QAccessibleInterface* child = focused->focusChild()) {
        return child;
    }
    return focused;
}

}  // namespace

Announcer::Announcer(QObject* parent) : QObject(parent) {}

void Announcer::say(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    m_pending.append(text);
    if (!m_flushPosted) {
        m_flushPosted = true;
        QMetaObject::invokeMethod(this, &Announcer::flush, Qt::QueuedConnection);
    }
}

void Announcer::stop() {
    m_pending.clear();
}

void Announcer::flush() {
    m_flushPosted = false;
    const QStringList texts = std::exchange(m_pending, {});
    QAccessibleInterface* source = FocusedAccessible();
    if (!source) {
        return;
    }
    for (const QString& text : texts) {
        QAccessibleAnnouncementEvent event(source, text);
        QAccessible::updateAccessibility(&event);
    }
}
