#pragma once
// A push button. The form's default button is pressed by Enter anywhere in the form (unless
// another button has focus), its cancel button by Escape. A focused button is pressed by Space
// or Enter.
#include <QPushButton>
#include <functional>
#include <string>
#include "forms/Control.h"

namespace forms {

class CommandButton : public QPushButton, public Control {
public:
    CommandButton(Form& form, std::string name);

    void SetCaption(const std::string& caption);
    std::string Caption() const;
    // At most one default and one cancel button per form: setting one clears the previous.
    void SetDefault(bool isDefault);
    bool Default() const;
    void SetCancel(bool isCancel);
    bool Cancel() const;
    // Presses the button as a click would (raises Click).
    void PerformClick();

    std::function<void()> Click;

protected:
    bool HandleOwnKey(int keyCode, int shift) override;
};

}  // namespace forms
