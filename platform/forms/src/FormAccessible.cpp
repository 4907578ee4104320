#include "FormAccessible.h"

#include "forms/Form.h"

namespace forms {

FormAccessible::FormAccessible(Form& form) : QAccessibleWidget(&form, QAccessible::Window) {}

QAccessible::Role FormAccessible::role() const {
    // The border style may change the window's kind after the interface was made.
    const bool dialog = (widget()->windowFlags() & Qt::WindowType_Mask) == Qt::Dialog;
    return dialog ? QAccessible::Dialog : QAccessible::Window;
}

QAccessibleInterface* FormAccessible::Factory(const QString&, QObject* object) {
    auto* form = dynamic_cast<Form*>(object);
    return form ? new FormAccessible(*form) : nullptr;
}

}  // namespace forms
