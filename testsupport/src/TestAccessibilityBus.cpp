#include "testsupport/TestAccessibilityBus.h"

#include "testsupport/ProgramRun.h"

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Starts `argv` in a session of its own, so that it and whatever it starts can be stopped at once.
pid_t StartGroup(const char* const* argv, int out) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
        }
        ::execvp(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    return pid;
}

void StopGroup(pid_t pid) {
    if (pid > 0) {
        ::kill(-pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
}

}  // namespace

// The bus launcher may still be starting: it is asked again for a while.
bool TestAccessibilityBus::SetStatus(const char* property, bool on) const {
    const std::string command = "DBUS_SESSION_BUS_ADDRESS='" + m_address +
                                "' dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "
                                "org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:" +
                                property + (on ? " variant:boolean:true" : " variant:boolean:false") +
                                " > /dev/null 2>&1";
    for (int i = 0; i < 50; ++i) {
        if (std::system(command.c_str()) == 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TestAccessibilityBus::TestAccessibilityBus(bool screenReaderEnabled) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return;
    }
    const char* bus[] = {"dbus-daemon", "--session", "--nofork", "--print-address=1", nullptr};
    m_sessionBus = StartGroup(bus, fds[1]);
    ::close(fds[1]);
    std::string address;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') {
        address += c;
    }
    ::close(fds[0]);
    if (address.empty()) {
        return;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    m_address = address;
    ::unsetenv("AT_SPI_BUS_ADDRESS");
    const char* launcher[] = {"/usr/libexec/at-spi-bus-launcher", "--launch-immediately", nullptr};
    m_launcher = StartGroup(launcher, -1);
    m_enabled = SetStatus("IsEnabled", true) && SetStatus("ScreenReaderEnabled", screenReaderEnabled);
    ::setenv("QT_ACCESSIBILITY", "1", 1);
    ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
}

TestAccessibilityBus::~TestAccessibilityBus() {
    StopGroup(m_launcher);
    if (!m_address.empty()) {
        // The processes started on this session bus (the accessibility bus, its registry, whatever the
        // bus started on demand): each inherited the bus's address, so nothing else is touched.
        for (const pid_t pid : ProcessesWithEnvironmentEntry("DBUS_SESSION_BUS_ADDRESS=" + m_address)) {
            ::kill(pid, SIGTERM);
        }
    }
    StopGroup(m_sessionBus);
}
