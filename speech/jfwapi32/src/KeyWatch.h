#pragma once
// Runs a callback once for every key pressed in any window of the host program, before any
// window, widget, key handler or menu shortcut sees the key: typing silences the program's
// speech, as it silences a screen reader's own, so that what the key says is heard at once.
//
// A key reaches the toolkit several times on its way (the shortcut check, the window, the focus
// widget and its parents): each press counts once, whichever of those comes first. It watches
// the application object it is given and goes with it.
#include <QObject>
#include <functional>
#include <optional>
#include <tuple>

class QEvent;

class KeyWatch final : public QObject {
public:
    KeyWatch(QObject& application, std::function<void()> beforeKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What one press carries on every step of its way.
    using Press = std::tuple<int, int, quint64, quint32, bool>;

    std::function<void()> m_beforeKey;
    // The press seen last in this turn of the event loop, forgotten at the next.
    std::optional<Press> m_lastPress;
};
