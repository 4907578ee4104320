#pragma once
// Waiting for a modal window of the program under test, for the window tests of every piece.
#include <functional>

class QObject;
class QWidget;

// Runs `action` once, at the first event of the event loop the caller enters next: the loop of the
// DoModal, exec or modal Show that follows. It waits for nothing, so that a test sees the very
// moment the loop starts (whether the window is modal yet, which one is the active modal widget);
// WhenModalReady waits for a window that is ready for keys.
void AtModalLoopStart(std::function<void()> action);
// The same, and nothing runs when `context` is gone before.
void AtModalLoopStart(QObject& context, std::function<void()> action);

// The application's modal window once it is shown, active and has a widget with the focus; null
// until then. A modal window that is shown but not active is activated: without a window manager
// nothing gives it the activation back after a message box.
QWidget* ReadyModalWindow();

// Runs `action` once on the first window `accept` takes among the ready modal windows, from the
// event loop (a modal window's own loop included), looking every `intervalMs` milliseconds.
void WhenModalReady(std::function<bool(QWidget&)> accept, std::function<void(QWidget&)> action,
                    int intervalMs = 5);
