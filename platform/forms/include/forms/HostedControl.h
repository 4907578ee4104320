#pragma once
// A widget made elsewhere (a control site, for instance) taking part in a form as a control: its
// place in twips, the tab order, KeyDown and GotFocus. Made by Form::Host, owned by the form, and
// gone with its widget.
#include "forms/Control.h"

namespace forms {

class HostedControl : public Control {
public:
    HostedControl(Form& form, QWidget& widget, std::string name);
};

}  // namespace forms
