#include "ReaderRoute.h"

#include "LocaleText.h"

#include <QtGlobal>

ReaderRoute::ReaderRoute(std::function<void(const std::string&)> undelivered)
    : m_undelivered(std::move(undelivered)) {}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include "Announcer.h"
#include "ReaderWatch.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QThread>

bool ReaderRoute::ready() {
    QCoreApplication* application = QGuiApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) {
        return false;
    }
    if (!m_tried) {
        m_tried = true;
        m_watch = new ReaderWatch(QDBusConnection::sessionBus(), application);
        m_announcer = new Announcer(application, [this](const QStringList& texts) {
            for (const QString& text : texts) {
                m_undelivered(text.toLocal8Bit().toStdString());
            }
        });
    }
    return m_watch && m_announcer;
}

bool ReaderRoute::say(const std::string& text, bool interrupt) {
    if (!ready() || !m_watch->listening()) {
        return false;
    }
    if (interrupt) {
        m_announcer->stop();
    }
    m_announcer->say(QString::fromStdString(LocaleTextToUtf8(text)));
    return true;
}

void ReaderRoute::stop() {
    if (m_announcer) {
        m_announcer->stop();
    }
}
#else
// The toolkit sends no announcements: every text goes to the speech server.
bool ReaderRoute::ready() {
    return false;
}

bool ReaderRoute::say(const std::string&, bool) {
    return false;
}

void ReaderRoute::stop() {}
#endif
