#include "HelpWindow.h"

HelpWindow::HelpWindow(const HelpDocument& document, QWidget* parent)
    : QMainWindow(parent), m_view(new HelpView(document, this)) {
    setWindowTitle(document.title());
    setCentralWidget(m_view);
    setFocusProxy(m_view);
    resize(720, 560);
}
