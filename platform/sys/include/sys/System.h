#pragma once
// Version word, tick count and sleep.
#include "sys/Types.h"

#pragma GCC visibility push(default)

// NT family (high bit clear) unless PAV_WINDOWS_FAMILY=95 selects the 95 family (high bit set).
DWORD GetVersion();

// Milliseconds since an arbitrary start, in 32 bits (wraps after about 49.7 days).
DWORD GetTickCount();

void Sleep(DWORD milliseconds);

#pragma GCC visibility pop
