#include "RegistryFailure.h"

#include "sys/Errors.h"

#include <utility>

namespace registry {

namespace {
thread_local std::string t_lastErrorText;
}

void Fail(DWORD code, std::string text) { throw RegistryFailure{code, std::move(text)}; }

LONG Report(DWORD code, const std::string& text) {
    t_lastErrorText = text;
    SetLastErrorText(code, text);
    return static_cast<LONG>(code);
}

} // namespace registry

std::string RegLastErrorText() { return registry::t_lastErrorText; }
