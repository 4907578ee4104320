/*
 * Converts between twips and screen pixels, with a separate LOGPIXELS index for each axis because
 * their densities may differ.
 */
#include "forms/Twips.h"

#include "gdi/Units.h"

namespace forms {

int TwipsToPixelsX(int twips) {
    return UnitsToScreenPixels(twips, TwipsPerInch, LOGPIXELSX);
}

int TwipsToPixelsY(int twips) {
    return UnitsToScreenPixels(twips, TwipsPerInch, LOGPIXELSY);
}

int PixelsToTwipsX(int pixels) {
    return ScreenPixelsToUnits(pixels, TwipsPerInch, LOGPIXELSX);
}

int PixelsToTwipsY(int pixels) {
    return ScreenPixelsToUnits(pixels, TwipsPerInch, LOGPIXELSY);
}

// The width of one pixel in whole twips: 1440 / 96 = 15.
int TwipsPerPixelX() {
    return ScreenPixelsToUnits(1, TwipsPerInch, LOGPIXELSX);
}

int TwipsPerPixelY() {
    return ScreenPixelsToUnits(1, TwipsPerInch, LOGPIXELSY);
}

}  // namespace forms
