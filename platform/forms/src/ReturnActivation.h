#pragma once
// As on the platform, closing a modal window (a modal form, a message box) activates the window
// the user came from at once, so that the keys that follow go there without waiting for the
// window system: the modal window still up, if any, else `previous` when it is still shown, else
// the most recently loaded form still shown other than `closing`.
class QWidget;

namespace forms {

// Makes `window` the active window now: asks the window system, and moves the toolkit's active
// window and focus at once instead of when the window system answers.
void ActivateAtOnce(QWidget* window);

void ReturnActivation(QWidget* previous, const QWidget* closing);

}  // namespace forms
