#pragma once
// Twips (1/1440 inch) to and from the screen's pixels, with the screen's logical pixels per
// inch (15 twips a pixel at 96 pixels per inch). Conversions round to the nearest pixel.
namespace forms {

int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
int PixelsToTwipsX(int pixels);
int PixelsToTwipsY(int pixels);
// Twips in one pixel, rounded (Screen.TwipsPerPixelX / Y).
int TwipsPerPixelX();
int TwipsPerPixelY();

}  // namespace forms
