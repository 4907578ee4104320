#include "HelpView.h"

#include "HelpAccessible.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QScrollBar>
#include <QUrl>

HelpView::HelpView(const HelpDocument& document, QWidget* parent) : QTextBrowser(parent) {
    // Pictures and links inside the document are found beside it.
    setSearchPaths({QFileInfo(document.path()).absolutePath()});
    setOpenExternalLinks(true);  // web links go to the desktop's browser
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
    setHtml(document.html());
    setAccessibleName(document.title());
    setAccessibleDescription(QStringLiteral(
        "Use the arrow keys and Page Up or Page Down to read, Home and End to go to the start or "
        "the end, Escape to close."));
    UseHelpAccessible(*this);
}

void HelpView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape: window()->close(); return;
    // By the document's lines, so that each key brings the reader a whole line of the help.
    case Qt::Key_Down:
        if (event->modifiers() == Qt::NoModifier) {
            moveCursor(QTextCursor::NextBlock);
            return;
        }
        break;
    case Qt::Key_Up:
        if (event->modifiers() == Qt::NoModifier) {
            moveCursor(QTextCursor::PreviousBlock);
            return;
        }
        break;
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
    default: break;
    }
    QTextBrowser::keyPressEvent(event);
}

