#include "ComError.h"

#include "com/Activation.h"

namespace {
thread_local std::string t_lastError;
}

HRESULT ComError(HRESULT hr, std::string text) {
    t_lastError = std::move(text) + " (" + HResultToHex(hr) + ")";
    return hr;
}

void ClearComError() { t_lastError.clear(); }

std::string CoLastErrorText() { return t_lastError; }
