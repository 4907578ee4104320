#pragma once
// Keeps a message box from being dismissed without a choice: Escape and the window's close
// request do nothing, as on a question box of the platform, which has no Cancel button to
// stand for. (The toolkit would answer such a box "No".)
#include <QObject>

namespace forms {

class NoEscapeFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace forms
