#pragma once

#pragma GCC visibility push(default)
// Screen readers get a line edit through an interface of ours: the toolkit's own reports every
// text attribute run as empty, and a reader that assembles the line from those runs then ends
// it one character early (the last letter of a name box, the digit of "Roll number  1"). Ours
// reports the whole text as one run and is otherwise what the toolkit's is for a reader: role,
// name (its own or its buddy label's), value, states and the text interface.
class QLineEdit;

namespace a11y {

// Gives `edit` that interface from now on, also where a reader has already asked for it.
void UseLineEditAccess(QLineEdit& edit);

}  // namespace a11y

#pragma GCC visibility pop
