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
    // Installed once the toolkit's own factory is, so that ours is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
    edit.setProperty(OptedIn, true);
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&edit);
        made && !dynamic_cast<LineEditAccessible*>(made)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

}  // namespace a11y
