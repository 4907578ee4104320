/*
 * Three facts decide whether announcements would be heard: two status flags read from the session
 * bus, and a set of listener registrations read from the registry on a separate accessibility bus.
 * Each is fetched once by a blocking call and then updated by D-Bus signals, so listening() only
 * reads members. Signals are subscribed to before the matching state is read, so that no change
 * falls between the two. If the accessibility bus cannot be reached at construction, a later
 * status signal that finds accessibility enabled tries again.
 */
#include "ReaderWatch.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QStringList>
#include <cstdlib>

namespace {

constexpr const char* kBusService = "org.a11y.Bus";
constexpr const char* kBusPath = "/org/a11y/bus";
constexpr const char* kStatusInterface = "org.a11y.Status";
constexpr const char* kRegistryService = "org.a11y.atspi.Registry";
constexpr const char* kRegistryPath = "/org/a11y/atspi/registry";
constexpr const char* kRegistryInterface = "org.a11y.atspi.Registry";
constexpr const char* kRegistryConnection = "jfwapi32-registry";
// The first answer holds the caller once; a desktop that does not answer in this time is taken
// to have no screen reader until its signals say otherwise.
constexpr int kFirstAnswerMs = 500;

QDBusMessage Call(const QDBusConnection& bus, QDBusMessage message) {
    // The limit holds for each call, not for their sum: construction can make three (GetAll,
    // GetAddress, GetRegisteredEvents), so up to 1500 ms. QDBus::Block runs no event loop, so no
    // slot changes the members during the wait.
    return bus.call(message, QDBus::Block, kFirstAnswerMs);
}

}  // namespace

ReaderWatch::ReaderWatch(QDBusConnection session, QObject* parent)
    : QObject(parent), m_session(std::move(session)), m_registryBus(QString()) {
    m_listenerWatch.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&m_listenerWatch, &QDBusServiceWatcher::serviceUnregistered, this, &ReaderWatch::listenerGone);
    m_session.connect(kBusService, kBusPath, "org.freedesktop.DBus.Properties", "PropertiesChanged", this,
                      SLOT(statusChanged(QString, QVariantMap, QStringList)));
    readStatus();
    watchRegistry();
}

bool ReaderWatch::listening() const {
    return m_enabled && m_screenReaderEnabled && !m_listeners.empty();
}

// "Object:Announcement:" becomes "object:announcement" and matches, ":" becomes empty and matches,
// "object:state-changed" does not.
bool ReaderWatch::CoversAnnouncements(const QString& event) {
    // Clients spell events in either of the toolkit's ways ("object:announcement",
    // "Object:Announcement"); a registration for a category covers each of its events.
    QString name = event.toLower();
    while (name.endsWith(':')) {
        name.chop(1);
    }
    return name.isEmpty() || name == "object" || name == "object:announcement";
}

void ReaderWatch::readStatus() {
    QDBusMessage get = QDBusMessage::createMethodCall(kBusService, kBusPath, "org.freedesktop.DBus.Properties",
                                                      "GetAll");
    get << QString(kStatusInterface);
    const QDBusMessage reply = Call(m_session, get);
    // An error or a time-out also arrives as a message, but not of type ReplyMessage; both flags
    // then keep their values.
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        applyStatus(qdbus_cast<QVariantMap>(reply.arguments().constFirst()));
    }
}

void ReaderWatch::applyStatus(const QVariantMap& values) {
    // A change signal carries only the properties that changed, so an absent key must leave its
    // flag alone rather than reset it.
    if (const auto it = values.find("IsEnabled"); it != values.end()) {
        m_enabled = it->toBool();
    }
    if (const auto it = values.find("ScreenReaderEnabled"); it != values.end()) {
        m_screenReaderEnabled = it->toBool();
    }
}

void ReaderWatch::statusChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
    // PropertiesChanged is shared by every interface on the object, and another one's properties
    // must not reach the flags.
    if (interface != kStatusInterface) {
        return;
    }
    applyStatus(changed);
    // The accessibility bus may have come up only now, with the desktop's accessibility.
    if (m_enabled && !m_registryWatched) {
        watchRegistry();
    }
}

QString ReaderWatch::registryBusAddress() {
    // As the toolkit's own bridge finds it: the environment first, then the bus launcher.
    if (const char* address = std::getenv("AT_SPI_BUS_ADDRESS"); address && *address) {
        return QString::fromLocal8Bit(address);
    }
    const QDBusMessage reply =
        Call(m_session, QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService, "GetAddress"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return {};
    }
    return reply.arguments().constFirst().toString();
}

void ReaderWatch::watchRegistry() {
    const QString address = registryBusAddress();
    if (address.isEmpty()) {
        return;
    }
    // connectToBus hands back an existing connection of the same name, so a retry would get the
    // failed one again unless the name is released first.
    QDBusConnection::disconnectFromBus(kRegistryConnection);
    m_registryBus = QDBusConnection::connectToBus(address, kRegistryConnection);
    if (!m_registryBus.isConnected()) {
        return;
    }
    // Set only once connected: an earlier return leaves it false, which is what lets statusChanged
    // try again.
    m_registryWatched = true;
    // Listener names belong to the accessibility bus, so their disappearance can only be seen
    // there.
    m_listenerWatch.setConnection(m_registryBus);
    m_listenerWatch.setWatchedServices({});
    m_registryBus.connect(kRegistryService, kRegistryPath, kRegistryInterface, "EventListenerRegistered", this,
                          SLOT(listenerRegistered(QString, QString)));
    m_registryBus.connect(kRegistryService, kRegistryPath, kRegistryInterface, "EventListenerDeregistered", this,
                          SLOT(listenerDeregistered(QString, QString)));
    readRegisteredEvents();
}

void ReaderWatch::readRegisteredEvents() {
    const QDBusMessage reply = Call(m_registryBus, QDBusMessage::createMethodCall(kRegistryService, kRegistryPath,
                                                                                  kRegistryInterface,
                                                                                  "GetRegisteredEvents"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return;
    }
    // Cleared only after a usable reply, so the snapshot replaces the set instead of adding to it.
    m_listeners.clear();
    m_listenerWatch.setWatchedServices({});
    const auto events = reply.arguments().constFirst().value<QDBusArgument>();
    events.beginArray();
    while (!events.atEnd()) {
        QString bus;
        QString event;
        events.beginStructure();
        events >> bus >> event;
        events.endStructure();
        listenerRegistered(bus, event);
    }
    events.endArray();
}

void ReaderWatch::listenerRegistered(const QString& bus, const QString& event) {
    if (CoversAnnouncements(event)) {
        m_listeners.emplace(bus, event);
        if (!m_listenerWatch.watchedServices().contains(bus)) {
            m_listenerWatch.addWatchedService(bus);
        }
    }
}

void ReaderWatch::listenerDeregistered(const QString& bus, const QString& event) {
    // Erasing by iterator removes one entry, where erasing by value would remove all equal ones: a
    // client that registered twice still counts after one deregistration. The event must be
    // spelled as it was registered.
    if (const auto it = m_listeners.find({bus, event}); it != m_listeners.end()) {
        m_listeners.erase(it);
    }
}

// The registry of at-spi2-core 2.46 drops an ended client's registrations without a signal.
void ReaderWatch::listenerGone(const QString& bus) {
    m_listenerWatch.removeWatchedService(bus);
    // One client may hold several entries, such as "object" and "object:announcement"; all go
    // together.
    std::erase_if(m_listeners, [&](const auto& listener) { return listener.first == bus; });
}
