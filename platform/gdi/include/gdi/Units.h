#pragma once
// Lengths in the units the platform's callers use and the screen's pixels: an inch is 1440 twips,
// 2540 HIMETRIC (hundredths of a millimetre) and the screen's logical pixels per inch
// (GetDeviceCaps' LOGPIXELSX / LOGPIXELSY). Conversions round to the nearest unit (MulDiv).
#include "gdi/Gdi.h"

#pragma GCC visibility push(default)

constexpr int TwipsPerInch = 1440;
constexpr int HimetricPerInch = 2540;

// The screen's logical pixels per inch along LOGPIXELSX or LOGPIXELSY.
int ScreenPixelsPerInch(int axis);

// `length` in units of which `unitsPerInch` make an inch, in screen pixels along `axis`, and back.
int UnitsToScreenPixels(int length, int unitsPerInch, int axis);
int ScreenPixelsToUnits(int pixels, int unitsPerInch, int axis);

#pragma GCC visibility pop
