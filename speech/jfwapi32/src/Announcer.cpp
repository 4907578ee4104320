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

// Long enough for a window's opening and its activation by the window manager.
constexpr int kFocusWaitMs = 2000;

}  // namespace

Announcer::Announcer(QObject* parent, std::function<void(const QStringList&)> undelivered)
    : QObject(parent), m_undelivered(std::move(undelivered)) {
    m_focusWait.setSingleShot(true);
    m_focusWait.setInterval(kFocusWaitMs);
    connect(&m_focusWait, &QTimer::timeout, this, &Announcer::giveUp);
    if (auto* application = qobject_cast<QGuiApplication*>(QGuiApplication::instance())) {
        connect(application, &QGuiApplication::focusObjectChanged, this, [this] {
            if (m_focusWait.isActive()) {
                postFlush();
            }
        });
    }
}

void Announcer::say(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    m_pending.append(text);
    if (!m_focusWait.isActive()) {
        postFlush();
    }
}

void Announcer::stop() {
    m_pending.clear();
    m_focusWait.stop();
}

void Announcer::postFlush() {
    if (!m_flushPosted) {
        m_flushPosted = true;
        QMetaObject::invokeMethod(this, &Announcer::flush, Qt::QueuedConnection);
    }
}

void Announcer::flush() {
    m_flushPosted = false;
    if (m_pending.isEmpty()) {
        return;
    }
    QAccessibleInterface* source = FocusedAccessible();
    if (!source) {
        if (!m_focusWait.isActive()) {
            m_focusWait.start();
        }
        return;
    }
    m_focusWait.stop();
    const QStringList texts = std::exchange(m_pending, {});
    for (const QString& text : texts) {
        QAccessibleAnnouncementEvent event(source, text);
        QAccessible::updateAccessibility(&event);
    }
}

void Announcer::giveUp() {
    m_undelivered(std::exchange(m_pending, {}));
}
