#include "HelpWindow.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QScrollBar>
#include <QUrl>

HelpWindow::HelpWindow(const HelpDocument& document, QWidget* parent) : QTextBrowser(parent) {
    // Pictures and links inside the document are found beside it.
    setSearchPaths({QFileInfo(document.path()).absolutePath()});
    setOpenExternalLinks(true);  // web links go to the desktop's browser
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    setHtml(document.html());
    setWindowTitle(document.title());
    setAccessibleName(document.title());
    setAccessibleDescription(QStringLiteral(
        "Help document. Use the arrow keys and Page Up or Page Down to read, Home and End to go to "
        "the start or the end, Escape to close."));
    resize(720, 560);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape: close(); return;
    // The caret goes along, so that a screen reader reads on from there; the view shows the very
    // start or end, document margins included.
    case Qt::Key_Home:
        moveCursor(QTextCursor::Start);
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
        return;
    case Qt::Key_End:
        moveCursor(QTextCursor::End);
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        return;
    default: QTextBrowser::keyPressEvent(event);
    }
}
