#pragma once
// The reason for the failure of an activation or type-library call, recorded as the thread's last
// error (GetLastErrorText) with the HRESULT after it.
#include <string>
#include "com/Status.h"

// Records `text` and gives back `hr`, so a failure path reads `return ComError(hr, ...)`.
HRESULT ComError(HRESULT hr, std::string text);
