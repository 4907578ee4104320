#pragma once
// What the removal run asks of the window it runs in, so the run can be driven without one.
#include <string>

enum class MessageIcon { None, Exclamation };

class RemovalWindow {
public:
    virtual ~RemovalWindow() = default;
    // Hides the question icon and both buttons and shows the progress text in the label.
    virtual void ShowRemovingState(const std::string& progressText) = 0;
    virtual void HideLabel() = 0;
    // A modal message box owned by the window, with an OK button.
    virtual void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
    virtual void CloseWindow() = 0;
};
