#include "forms/CommandButton.h"

#include "RunGuarded.h"
#include "forms/Form.h"
#include "forms/KeyCodes.h"

namespace forms {

CommandButton::CommandButton(Form& form, std::string name)
    : QPushButton(&form.ClientArea()), Control(form, *this, std::move(name)) {
    setFocusPolicy(Qt::StrongFocus);
    // The form, not the toolkit's dialog logic, decides what Enter presses.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (Click) {
            RunGuarded(Click);
        }
    });
}

void CommandButton::SetCaption(const std::string& caption) {
    setText(QString::fromStdString(caption));
}

std::string CommandButton::Caption() const {
    return text().toStdString();
}

void CommandButton::SetDefault(bool isDefault) {
    setDefault(isDefault);
    Parent().SetDefaultButton(this, isDefault ? Form::ButtonRole::Taken : Form::ButtonRole::GivenUp);
}

bool CommandButton::Default() const {
    return isDefault();
}

void CommandButton::SetCancel(bool isCancel) {
    Parent().SetCancelButton(this, isCancel ? Form::ButtonRole::Taken : Form::ButtonRole::GivenUp);
}

bool CommandButton::Cancel() const {
    return Parent().m_cancelButton == this;
}

void CommandButton::PerformClick() {
    click();
}

bool CommandButton::HandleOwnKey(int keyCode, int) {
    if (keyCode != vbKeyReturn) {
        return false;
    }
    PerformClick();
    return true;
}

}  // namespace forms
