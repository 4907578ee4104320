#pragma once
// A private D-Bus session with the accessibility bus switched on, for one test: the programs it
// starts expose their windows there, so the test reads the texts a screen reader would, message
// boxes included. Every process it started is stopped, by its own id, when the object goes.
// The desktop's accessibility is switched on; its screen reader as asked.
#include <sys/types.h>
#include <string>

class TestAccessibilityBus {
public:
    // Sets DBUS_SESSION_BUS_ADDRESS and Qt's accessibility switches for the programs started next.
    explicit TestAccessibilityBus(bool screenReaderEnabled = true);
    TestAccessibilityBus(const TestAccessibilityBus&) = delete;
    TestAccessibilityBus& operator=(const TestAccessibilityBus&) = delete;
    ~TestAccessibilityBus();

    bool Started() const { return m_enabled; }
    const std::string& SessionAddress() const { return m_address; }
    // Sets one of the bus's org.a11y.Status switches, as a desktop's settings do; false when the
    // bus did not take it.
    bool SetStatus(const char* property, bool on) const;

private:
    std::string m_address;
    pid_t m_sessionBus = -1;
    pid_t m_launcher = -1;
    bool m_enabled = false;
};
