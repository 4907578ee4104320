#pragma once
// A static text; never takes focus.
#include <QLabel>
#include <string>
#include "forms/Control.h"

namespace forms {

class Label : public QLabel, public Control {
public:
    Label(Form& form, std::string name);

    void SetCaption(const std::string& caption);
    std::string Caption() const;
};

}  // namespace forms
