#pragma once
// Modal message boxes. The text's CR LF (or lone CR or LF) line ends become line breaks. The
// box is an accessible alert named after its title. With no title the application's title
// (App.Title(), else the program's name) is used. Escape (and the window's close request)
// answers a box that has a Cancel button with Cancel, an OK-only box with OK, a Yes/No question
// with No and an Abort/Retry/Ignore box with Abort.
#include <functional>
#include <optional>
#include <string>

namespace forms {

class MsgBoxPrompt;

enum VbMsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};

enum VbMsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// Shows the box and returns the button chosen. An unknown button group or icon raises 5.
int MsgBox(const std::string& prompt, int buttons = vbOKOnly,
           const std::optional<std::string>& title = std::nullopt);

// A test seam that keeps the real box: the hook is told of each box once it is shown (inside
// the box's own modal loop) and may answer it with MsgBoxPrompt::Press, which presses the real
// button. A hook that does not answer leaves the box to the user. An empty hook removes it.
using MsgBoxHook = std::function<void(MsgBoxPrompt& prompt)>;
void SetMsgBoxHook(MsgBoxHook hook);

}  // namespace forms
