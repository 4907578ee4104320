#pragma once
// A private D-Bus session with the accessibility bus switched on, for one test: the programs it
// starts expose their windows there, so the test reads the texts a screen reader would, message
// boxes included. Every process it started is stopped, by its own id, when the object goes.
#include <sys/types.h>
#include <string>

class TestAccessibilityBus {
public:
    // Sets DBUS_SESSION_BUS_ADDRESS and Qt's accessibility switches for the programs started next.
    TestAccessibilityBus();
    TestAccessibilityBus(const TestAccessibilityBus&) = delete;
    TestAccessibilityBus& operator=(const TestAccessibilityBus&) = delete;
    ~TestAccessibilityBus();

    bool Started() const { return m_enabled; }

private:
    std::string m_address;
    pid_t m_sessionBus = -1;
    pid_t m_launcher = -1;
    bool m_enabled = false;
};
