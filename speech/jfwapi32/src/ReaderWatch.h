#pragma once
// Whether a screen reader is listening for the program's announcements, kept up to date from the
// desktop's signals so that asking costs nothing: the accessibility bus's status (the desktop's
// accessibility and its screen reader both switched on) and the AT-SPI registry's record of which
// clients listen for announcement events. Only the first answer is fetched by blocking calls,
// once, when the watch is made; a screen reader started or stopped later is followed through the
// change signals. A listener whose connection ends (a reader that exits or crashes) is forgotten
// at once, with or without the registry's own signal for it.
//
// It does not say which reader listens, nor whether it heard a particular announcement.
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <set>
#include <utility>

class ReaderWatch final : public QObject {
    Q_OBJECT
public:
    // `session` is the bus the accessibility bus is announced on (the session bus in a program).
    explicit ReaderWatch(QDBusConnection session, QObject* parent = nullptr);

    bool listening() const;

    // True when a listener registered for `event` receives announcements ("object:announcement",
    // its category "object", or every event "").
    static bool CoversAnnouncements(const QString& event);

private slots:
    void statusChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void listenerRegistered(const QString& bus, const QString& event);
    void listenerDeregistered(const QString& bus, const QString& event);
    void listenerGone(const QString& bus);

private:
    void readStatus();
    void applyStatus(const QVariantMap& values);
    void watchRegistry();
    QString registryBusAddress();
    void readRegisteredEvents();

    QDBusConnection m_session;
    QDBusConnection m_registryBus;
    QDBusServiceWatcher m_listenerWatch;
    bool m_registryWatched = false;
    bool m_enabled = false;
    bool m_screenReaderEnabled = false;
    // (bus name, event) of each registration that covers announcements; a client may register
    // the same event more than once and deregisters each once.
    std::multiset<std::pair<QString, QString>> m_listeners;
};
