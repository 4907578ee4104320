#pragma once
// Draws the die's built-in images: the six faces (a die seen obliquely from above one vertical
// edge, value on the top face), its silhouette mask, the small toolbox image and the module's
// icon. Only black and white are used for the faces and the mask, and every black pixel of a
// face lies inside the mask, so masking a face over a background never shows its outline off
// the die.
#include "IndexedBitmap.h"

class DieArtist final {
public:
    static constexpr int Width = 86;
    static constexpr int Height = 103;

    // `value` 1 to 6.
    static IndexedBitmap face(int value);
    static IndexedBitmap mask();
    // 16 by 15, a small die in black and white on light grey.
    static IndexedBitmap toolbox();
    // 32 by 32, 16 colours; light grey is the transparent colour.
    static IndexedBitmap icon();
};
