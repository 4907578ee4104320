#include "game/Module1.h"

#include "game/GameScreen.h"

#include <forms/MsgBox.h>

#include <QApplication>
#include <QElapsedTimer>

namespace Module1 {

namespace {

// Showing a window completes when the window system has activated it and its first control has
// the focus, so that focus is announced before the game begins, as the window opens. A window
// system that never activates it holds the start only briefly.
void WaitUntilActive(GameScreen& screen) {
    constexpr int Patience = 2000;  // milliseconds
    QElapsedTimer waited;
    waited.start();
    while (!screen.isActiveWindow() && waited.elapsed() < Patience) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QApplication::processEvents();
}

}  // namespace

int Main(GameScreen& screen) {
    try {
        screen.Load();
        screen.Show();
        WaitUntilActive(screen);
    } catch (...) {
        const forms::Err error = forms::Err::Current();
        try {
            forms::MsgBox(error.Description(), forms::vbOKOnly + forms::vbCritical, std::string(GameTitle));
        } catch (...) {
            // No box can be shown either; the exit code still tells.
        }
        return 1;
    }
    screen.Speech().GetScreenReader();
    screen.BeginGame();
    return 0;
}

}  // namespace Module1
