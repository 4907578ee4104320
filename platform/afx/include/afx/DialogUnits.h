#pragma once
// Dialog units to pixels. The platform's dialog font, "MS Sans Serif" 8 point, is stood in for
// by the system's sans-serif font at 8 points; the base units come from that font's metrics:
// width = average width of "A".."Z" "a".."z" (halved, rounded up), height = the font's height.
// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
#include "sys/Types.h"

#pragma GCC visibility push(default)

class QFont;

struct DialogBaseUnits {
    int cx = 6;
    int cy = 13;
};

// The font a template's FONT line stands for (any face: the sans-serif stand-in).
QFont AfxDialogFont(int points);
DialogBaseUnits AfxDialogBaseUnits(const QFont& font);
// Maps a rectangle in dialog units to pixels (as MapDialogRect).
RECT AfxMapDialogRect(const RECT& units, const DialogBaseUnits& base);

#pragma GCC visibility pop
