#include "forms/HostedControl.h"

namespace forms {

HostedControl::HostedControl(Form& form, QWidget& widget, std::string name)
    : Control(form, widget, std::move(name)) {}

}  // namespace forms
