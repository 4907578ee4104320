#pragma once
// A single-line text box; Locked makes it read-only (it still takes focus and can be read).
#include <QLineEdit>
#include <string>
#include "forms/Control.h"

namespace forms {

class TextBox : public QLineEdit, public Control {
public:
    TextBox(Form& form, std::string name);

    std::string Text() const;
    void SetText(const std::string& text);
    void SetLocked(bool locked);
    bool Locked() const;
};

}  // namespace forms
