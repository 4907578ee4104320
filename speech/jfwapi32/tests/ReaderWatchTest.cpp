// Whether a screen reader listens, as the watch follows it on a private D-Bus session with the
// desktop's real accessibility bus and registry: the reader is played by a client of the
// accessibility bus of its own that registers for events, as a reader does at its start, and
// whose connection ends, as it does when the reader exits.
#include "ReaderWatch.h"

#include "testsupport/TestAccessibilityBus.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace {

QCoreApplication& Application() {
    static int argc = 1;
    static char name[] = "jfwapi32_reader_watch_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

QDBusConnection Session(const TestAccessibilityBus& bus) {
    return QDBusConnection::connectToBus(QString::fromStdString(bus.SessionAddress()), "session");
}

QString AccessibilityBusAddress(const QDBusConnection& session) {
    const QDBusMessage reply = session.call(
        QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
    return reply.arguments().isEmpty() ? QString() : reply.arguments().constFirst().toString();
}

// An AT-SPI client on a connection of its own, registered for the events it is given.
class Reader {
public:
    Reader(const QString& address, const QStringList& events)
        : m_name(QString("reader-%1").arg(++s_count)), m_bus(QDBusConnection::connectToBus(address, m_name)) {
        for (const QString& event : events) {
            QDBusMessage call = QDBusMessage::createMethodCall("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                                               "org.a11y.atspi.Registry", "RegisterEvent");
            call << event;
            registered = registered && m_bus.call(call).type() == QDBusMessage::ReplyMessage;
        }
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    // The connection ends, as a reader's does when it exits.
    ~Reader() {
        m_bus = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(m_name);
    }

    bool registered = true;

private:
    static inline int s_count = 0;
    QString m_name;
    QDBusConnection m_bus;
};

// True once `watch` says `listening`, within a few seconds of the desktop's signals.
bool Becomes(const ReaderWatch& watch, bool listening) {
    return QTest::qWaitFor([&] { return watch.listening() == listening; }, 5000);
}

class ReaderWatchTest : public testing::Test {
protected:
    void SetUp() override {
        Application();
        ASSERT_TRUE(m_bus.Started());
        m_session = std::make_unique<QDBusConnection>(Session(m_bus));
        ASSERT_TRUE(m_session->isConnected());
        m_address = AccessibilityBusAddress(*m_session);
        ASSERT_FALSE(m_address.isEmpty());
        // Found through the bus launcher, as in a desktop session.
        unsetenv("AT_SPI_BUS_ADDRESS");
    }
    void TearDown() override {
        m_session.reset();
        QDBusConnection::disconnectFromBus("session");
    }

    TestAccessibilityBus m_bus{false};
    std::unique_ptr<QDBusConnection> m_session;
    QString m_address;
};

TEST(ReaderWatchEvents, AnnouncementsAreCoveredByTheirEventItsCategoryOrEverything) {
    const struct {
        const char* event;
        bool covers;
    } cases[] = {
        {"object:announcement", true},  {"Object:Announcement", true},
        {"object:", true},              {"Object", true},
        {"", true},                     {"object:state-changed:focused", false},
        {"focus:", false},              {"window:activate", false},
        {"object:announcement-x", false}, {"objects:", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReaderWatch::CoversAnnouncements(c.event), c.covers) << c.event;
    }
}

TEST_F(ReaderWatchTest, FollowsAReaderThatStartsAndExits) {
    ASSERT_TRUE(m_bus.SetStatus("ScreenReaderEnabled", true));
    ReaderWatch watch(*m_session);
    EXPECT_FALSE(watch.listening()) << "no client listens yet";
    {
        Reader reader(m_address, {"object:announcement", "focus:"});
        ASSERT_TRUE(reader.registered);
        EXPECT_TRUE(Becomes(watch, true)) << "the registry's signal is followed";
    }
    EXPECT_TRUE(Becomes(watch, false)) << "the registry forgets a client whose connection ended";
}

TEST_F(ReaderWatchTest, AReaderListeningBeforeTheWatchIsFoundAtOnce) {
    ASSERT_TRUE(m_bus.SetStatus("ScreenReaderEnabled", true));
    Reader reader(m_address, {"object:"});
    ASSERT_TRUE(reader.registered);
    ReaderWatch watch(*m_session);
    EXPECT_TRUE(watch.listening());
}

TEST_F(ReaderWatchTest, AClientListeningForOtherEventsIsNoReader) {
    ASSERT_TRUE(m_bus.SetStatus("ScreenReaderEnabled", true));
    Reader other(m_address, {"focus:", "object:state-changed:focused"});
    ASSERT_TRUE(other.registered);
    ReaderWatch watch(*m_session);
    Reader reader(m_address, {"object:announcement"});
    ASSERT_TRUE(reader.registered);
    ASSERT_TRUE(Becomes(watch, true));
    // The other client's registrations are not the reader's.
    { Reader more(m_address, {"focus:"}); }
    QTest::qWait(300);
    EXPECT_TRUE(watch.listening());
}

TEST_F(ReaderWatchTest, FollowsTheDesktopsScreenReaderSwitch) {
    Reader reader(m_address, {"object:announcement"});
    ASSERT_TRUE(reader.registered);
    ReaderWatch watch(*m_session);
    EXPECT_FALSE(watch.listening()) << "the desktop says no screen reader runs";
    ASSERT_TRUE(m_bus.SetStatus("ScreenReaderEnabled", true));
    EXPECT_TRUE(Becomes(watch, true));
    ASSERT_TRUE(m_bus.SetStatus("ScreenReaderEnabled", false));
    EXPECT_TRUE(Becomes(watch, false));
    ASSERT_TRUE(m_bus.SetStatus("ScreenReaderEnabled", true));
    ASSERT_TRUE(Becomes(watch, true));
    ASSERT_TRUE(m_bus.SetStatus("IsEnabled", false));
    EXPECT_TRUE(Becomes(watch, false)) << "the desktop's accessibility switched off";
}

TEST_F(ReaderWatchTest, ARegistryOutOfReachMeansNoReaderAndHoldsTheCallerBriefly) {
    ASSERT_TRUE(m_bus.SetStatus("ScreenReaderEnabled", true));
    Reader reader(m_address, {"object:announcement"});
    ASSERT_TRUE(reader.registered);
    // The address the environment gives goes first, as the toolkit's bridge takes it.
    setenv("AT_SPI_BUS_ADDRESS", "unix:path=/nonexistent/at-spi-bus", 1);
    QElapsedTimer made;
    made.start();
    ReaderWatch watch(*m_session);
    EXPECT_LT(made.elapsed(), 2000);
    unsetenv("AT_SPI_BUS_ADDRESS");
    EXPECT_FALSE(watch.listening());
}

}  // namespace
