#include "forms/Twips.h"

#include "gdi/Gdi.h"

namespace forms {
namespace {

constexpr int kTwipsPerInch = 1440;

int PixelsPerInch(int index) {
    HDC screen = GetDC(nullptr);
    const int ppi = GetDeviceCaps(screen, index);
    ReleaseDC(nullptr, screen);
    return ppi;
}

}  // namespace

int TwipsToPixelsX(int twips) { return MulDiv(twips, PixelsPerInch(LOGPIXELSX), kTwipsPerInch); }

int TwipsToPixelsY(int twips) { return MulDiv(twips, PixelsPerInch(LOGPIXELSY), kTwipsPerInch); }

int PixelsToTwipsX(int pixels) { return MulDiv(pixels, kTwipsPerInch, PixelsPerInch(LOGPIXELSX)); }

int PixelsToTwipsY(int pixels) { return MulDiv(pixels, kTwipsPerInch, PixelsPerInch(LOGPIXELSY)); }

int TwipsPerPixelX() { return MulDiv(1, kTwipsPerInch, PixelsPerInch(LOGPIXELSX)); }

int TwipsPerPixelY() { return MulDiv(1, kTwipsPerInch, PixelsPerInch(LOGPIXELSY)); }

}  // namespace forms
