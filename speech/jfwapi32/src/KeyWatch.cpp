#include "KeyWatch.h"

#include <QKeyEvent>
#include <QMetaObject>

KeyWatch::KeyWatch(QObject& application, std::function<void()> beforeKey)
    : QObject(&application), m_beforeKey(std::move(beforeKey)) {
    application.installEventFilter(this);
}

bool KeyWatch::eventFilter(QObject* watched, QEvent* event) {
    // A press comes first as the shortcut check (every press, a menu shortcut's too), or straight
    // to its window; what the window passes on to its widgets is the same press again, as is a
    // key a widget leaves to its parent, which may come after the key's handler has spoken.
    const bool shortcutCheck = event->type() == QEvent::ShortcutOverride;
    const bool atWindow = event->type() == QEvent::KeyPress && watched->isWindowType();
    if (!shortcutCheck && !atWindow) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Press press{key->key(), key->modifiers().toInt(), key->timestamp(), key->nativeScanCode(),
                      key->isAutoRepeat()};
    if (m_lastPress == press) {
        return false;
    }
    if (!m_lastPress) {
        QMetaObject::invokeMethod(this, [this] { m_lastPress.reset(); }, Qt::QueuedConnection);
    }
    m_lastPress = press;
    m_beforeKey();
    return false;
}
