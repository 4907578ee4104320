#pragma once
// A private X server (Xvfb) for one test or benchmark, so real key presses reach real windows
// through xdotool and start-up is timed on a real display. Stopped, by its own process id, when
// the object goes.
#include <sys/types.h>
#include <string>

class TestDisplay {
public:
    TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;
    ~TestDisplay();

    bool Started() const { return !m_name.empty(); }
    const std::string& Name() const { return m_name; }  // ":N"

private:
    pid_t m_pid = -1;
    std::string m_name;
};
