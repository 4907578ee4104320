#pragma once
// The help document in a read-only rich-text view with a keyboard caret, which a screen reader
// follows. Up and Down move by the document's own lines (a paragraph, a heading, a list item, a
// table cell), not by the lines the window happens to wrap them into, and a screen reader reads
// the same whole lines (HelpAccessible). Left and Right, Page Up and Page Down move as in any
// text, Home and End go to its start and end, Escape closes the window it is in.
#include "HelpDocument.h"

#include <QTextBrowser>

class HelpView final : public QTextBrowser {
public:
    explicit HelpView(const HelpDocument& document, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
