#pragma once
// The help viewer's window: the document in a read-only rich-text view with a keyboard caret, so
// a screen reader follows the reading line by line. Arrows and Page Up/Down move through the
// text, Home and End go to its start and end, Escape closes the window.
#include "HelpDocument.h"

#include <QTextBrowser>

class HelpWindow final : public QTextBrowser {
public:
    explicit HelpWindow(const HelpDocument& document, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
