#pragma once
// What a GDI handle points at. Brushes and pens are plain values; bitmaps hold pixels.
#include "gdi/Gdi.h"

struct GdiObject {
    enum class Kind { Bitmap, Brush, Pen };

    explicit GdiObject(Kind k) : kind(k) {}
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    virtual ~GdiObject() = default;

    Kind kind;
    bool stock = false;
    int selections = 0;  // DCs that have it selected; such an object cannot be deleted
};

struct GdiBrush final : GdiObject {
    // A null brush fills nothing (NULL_BRUSH).
    enum class Style { Solid, Null };

    GdiBrush(COLORREF c, Style style) : GdiObject(Kind::Brush), color(c), null(style == Style::Null) {}
    COLORREF color;
    bool null;
};

struct GdiPen final : GdiObject {
    GdiPen(int s, int w, COLORREF c) : GdiObject(Kind::Pen), style(s), width(w), color(c) {}
    int style;
    int width;
    COLORREF color;
};
