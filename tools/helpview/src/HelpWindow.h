#pragma once
// The help viewer's window: a main window titled with the help's title, holding the help view,
// which has the keyboard focus, so that a screen reader names the window and then reads the
// document.
#include "HelpDocument.h"
#include "HelpView.h"

#include <QMainWindow>

class HelpWindow final : public QMainWindow {
public:
    explicit HelpWindow(const HelpDocument& document, QWidget* parent = nullptr);

    HelpView& view() { return *m_view; }

private:
    HelpView* m_view;  // owned by the window, as its central widget
};
