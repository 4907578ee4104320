#pragma once
// A device context: the bitmap, brush and pen selected into it. A memory DC starts with its own
// 1 by 1 bitmap, which it keeps for when another bitmap is deselected.
#include <memory>
#include "GdiBitmap.h"

struct HDC__ {
    // The screen answers questions about itself; a memory DC draws into its bitmap.
    enum class Surface { Memory, Screen };

    explicit HDC__(Surface surface);
    HDC__(const HDC__&) = delete;
    HDC__& operator=(const HDC__&) = delete;
    ~HDC__();

    // Selects `object` in its slot and returns what was there.
    GdiObject* Select(GdiObject* object);

    bool screen;
    std::unique_ptr<GdiBitmap> defaultBitmap;
    std::unique_ptr<GdiBitmap> borrowedBuffer;  // CreateDCOverBuffer
    GdiBitmap* bitmap = nullptr;
    GdiBrush* brush = nullptr;
    GdiPen* pen = nullptr;
};
