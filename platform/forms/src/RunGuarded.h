#pragma once
// Entry from the toolkit's event delivery into program code: a runtime error that no procedure
// handled must not unwind through the toolkit, so it is shown to the user as the runtime's
// unhandled-error box ("Run-time error 'N':" and the description) and the program goes on.
#include <functional>

namespace forms {

void RunGuarded(const std::function<void()>& code);

}  // namespace forms
