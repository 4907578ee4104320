#include "ComError.h"

#include "com/Activation.h"
#include "sys/Errors.h"

#include <utility>

HRESULT ComError(HRESULT hr, std::string text) {
    SetLastErrorText(static_cast<DWORD>(hr), std::move(text) + " (" + HResultToHex(hr) + ")");
    return hr;
}
