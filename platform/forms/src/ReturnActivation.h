#pragma once
// As on the platform, closing a modal window (a modal form, a message box) activates the window
// the user came from at once, so that the keys that follow go there without waiting for the
// window system: the modal window still up, if any, else `previous` when it is still shown, else
// the most recently loaded form still shown other than `closing`.
class QWidget;

namespace forms {

void ReturnActivation(QWidget* previous, const QWidget* closing);

}  // namespace forms
