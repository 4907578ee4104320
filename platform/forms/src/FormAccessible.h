#pragma once
// What a screen reader sees of a form: a frame, or a dialog for a fixed dialog window. As a plain
// top-level widget it would show as a filler, which readers do not treat as a window of its own.
#include <QAccessibleWidget>

namespace forms {

class Form;

class FormAccessible final : public QAccessibleWidget {
public:
    explicit FormAccessible(Form& form);

    QAccessible::Role role() const override;

    // Installed once as a factory: builds this interface for every Form.
    static QAccessibleInterface* Factory(const QString& className, QObject* object);
};

}  // namespace forms
