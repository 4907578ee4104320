// Preloaded into the programs whose start-up is timed, the same into each: it writes the line
// "frame" to the file named by QUINTOR_SPEECH_LOG once the pixels the window system holds for a
// window show the main window's first screen whole, the five dice drawn. It reads them from the
// screen right after each event that paints and flushes: offscreen the backing store, under X the
// window's pixels on the server, a round trip that follows the program's own requests.
#include "ShownMarker.h"
#include "MainWindowLayout.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace {

// A die is drawn when its place holds more than one colour: before that it is the window's
// plain background.
bool DrawnIn(const QImage& strip, int left) {
    const QRgb first = strip.pixel(left, 0);
    for (int y = 0; y < DieHeightPixels; ++y) {
        for (int x = left; x < left + DieWidthPixels; ++x) {
            if (strip.pixel(x, y) != first) {
                return true;
            }
        }
    }
    return false;
}

bool ShowsTheDice(QWidget& window) {
    const auto* bar = window.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    const int clientTop = bar && bar->isVisible() ? bar->geometry().bottom() + 1 : 0;
    QScreen* screen = window.screen();
    if (!screen || !window.windowHandle()) {
        return false;
    }
    const QImage strip = screen->grabWindow(window.winId(), 0, clientTop + DiceTopPixels, ClientWidthPixels,
                                            DieHeightPixels)
                             .toImage();
    if (strip.width() < ClientWidthPixels || strip.height() < DieHeightPixels) {
        return false;
    }
    for (const int left : DiceLeftPixels) {
        if (!DrawnIn(strip, left)) {
            return false;
        }
    }
    return true;
}

// Paints and flushes come of the events that expose a window or ask it to update: the probe
// hands such an event on itself and reads the window's pixels as soon as it is handled.
class FirstFrameProbe : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_handing || !Repaints(*watched, *event)) {
            return false;
        }
        m_handing = true;
        const bool handled = watched->event(event);
        m_handing = false;
        CheckFrame();
        return handled;
    }

private:
    static bool Repaints(const QObject& watched, const QEvent& event) {
        if (event.type() == QEvent::Expose) {
            return watched.isWindowType();
        }
        return event.type() == QEvent::UpdateRequest &&
               (watched.isWindowType() || (watched.isWidgetType() && static_cast<const QWidget&>(watched).isWindow()));
    }

    void CheckFrame() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && ShowsTheDice(*window)) {
                QCoreApplication::instance()->removeEventFilter(this);
                WriteMarker("frame");
                return;
            }
        }
    }

    bool m_handing = false;
};

void InstallProbe() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        auto* probe = new FirstFrameProbe;
        probe->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(probe);
    }
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
