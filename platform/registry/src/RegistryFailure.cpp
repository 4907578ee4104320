/*
 * Offers two ways to signal failure: throwing it, or recording it and returning its code.
 */
#include "RegistryFailure.h"

#include "sys/Errors.h"

#include <utility>

namespace registry {

void Fail(DWORD code, std::string text) {
    throw RegistryFailure{code, std::move(text)};
}

LONG Report(DWORD code, const std::string& text) {
    SetLastErrorText(code, text);
    return static_cast<LONG>(code);
}

}  // namespace registry
