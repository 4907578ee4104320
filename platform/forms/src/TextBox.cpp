/*
 * Presents Qt's single-line edit as a form control, translating std::string to and from QString as
 * UTF-8; the text and the locked state live in the QLineEdit itself, with no copy kept here.
 */
#include "forms/TextBox.h"

#include "forms/Form.h"

#include <a11y/LineEditAccess.h>

namespace forms {

TextBox::TextBox(Form& form, std::string name)
    : QLineEdit(&form.ClientArea()), Control(form, *this, std::move(name)) {
    setFocusPolicy(Qt::StrongFocus);
    a11y::UseLineEditAccess(*this);
}

std::string TextBox::Text() const {
    return text().toStdString();
}

void TextBox::SetText(const std::string& text) {
    setText(QString::fromStdString(text));
}

void TextBox::SetLocked(bool locked) {
    setReadOnly(locked);
}

bool TextBox::Locked() const {
    return isReadOnly();
}

}  // namespace forms
