#pragma once
// The one QApplication of a window test program (offscreen platform, set by the test runner).
// It is made before the first fixture's members (forms need it) and is never destroyed: its
// teardown at exit would run after statics it relies on. Windows closing must not end it, since
// every test shows and closes forms of its own.
#include <gtest/gtest.h>
#include <QApplication>

namespace forms::testing {

inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "forms_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* made = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        return made;
    }();
    return *app;
}

// Base of window test fixtures: the application exists before the fixture's forms.
class WindowTest : public ::testing::Test {
protected:
    WindowTest() { TestApplication(); }
};

}  // namespace forms::testing
