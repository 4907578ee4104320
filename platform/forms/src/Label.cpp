#include "forms/Label.h"

#include "forms/Form.h"

namespace forms {

Label::Label(Form& form, std::string name)
    : QLabel(&form.ClientArea()), Control(form, *this, std::move(name)) {
    setFocusPolicy(Qt::NoFocus);
    SetTabStop(false);
}

void Label::SetCaption(const std::string& caption) {
    setText(QString::fromStdString(caption));
}

std::string Label::Caption() const {
    return text().toStdString();
}

}  // namespace forms
