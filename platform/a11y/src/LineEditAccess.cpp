#include "a11y/LineEditAccess.h"

#include "LineEditAccessible.h"

#include <QLineEdit>

namespace a11y {
namespace {

const char* const OptedIn = "pavLineEditAccess";

QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* edit = qobject_cast<QLineEdit*>(object);
    return edit && edit->property(OptedIn).toBool() ? new LineEditAccessible(*edit) : nullptr;
}

}  // namespace

void UseLineEditAccess(QLineEdit& edit) {
    // The factory installed last is asked first: this one goes in at the first use, after the
    // application has installed the toolkit's own.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
    edit.setProperty(OptedIn, true);
    // An interface made before (a reader asked already) is the toolkit's: make it anew.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&edit);
        made && !dynamic_cast<LineEditAccessible*>(made)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

}  // namespace a11y
