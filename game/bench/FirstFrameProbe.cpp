// Preloaded into the programs whose start-up is timed, the same into each: it writes the line
// "frame" to the file named by QUINTOR_SPEECH_LOG once the pixels the window system holds for a
// window show the main window's first screen whole, the five dice drawn. It reads them from the
// screen after each batch of paints (the flush follows the paints in the same batch): offscreen
// the backing store, under X the window's pixels on the server, a round trip that follows the
// program's own requests.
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

class FirstFrameProbe : public QObject {
public:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_checkQueued) {
            m_checkQueued = true;
            QMetaObject::invokeMethod(this, &FirstFrameProbe::CheckFrame, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void CheckFrame() {
        m_checkQueued = false;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && ShowsTheDice(*window)) {
                QCoreApplication::instance()->removeEventFilter(this);
                WriteMarker("frame");
                return;
            }
        }
    }

    bool m_checkQueued = false;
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
