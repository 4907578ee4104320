#include "gdi/Units.h"

int ScreenPixelsPerInch(int axis) {
    HDC screen = GetDC(nullptr);
    const int perInch = GetDeviceCaps(screen, axis);
    ReleaseDC(nullptr, screen);
    return perInch;
}

int UnitsToScreenPixels(int length, int unitsPerInch, int axis) {
    return MulDiv(length, ScreenPixelsPerInch(axis), unitsPerInch);
}

int ScreenPixelsToUnits(int pixels, int unitsPerInch, int axis) {
    return MulDiv(pixels, unitsPerInch, ScreenPixelsPerInch(axis));
}
