#pragma once
// The reason for the last failure of an activation or type-library call on this thread, read back
// through CoLastErrorText().
#include "com/Status.h"
#include <string>

// Records `text` and gives back `hr`, so a failure path reads `return ComError(hr, ...)`.
HRESULT ComError(HRESULT hr, std::string text);
void ClearComError();
