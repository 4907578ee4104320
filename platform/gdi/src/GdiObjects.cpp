// Bitmaps, brushes, pens and the stock objects.
#include "GdiBitmap.h"
#include "HandleTable.h"
#include "sys/Errors.h"

#include <array>
#include <atomic>
#include <memory>

namespace {

constexpr int kMaxBitmapSide = 32767;

std::atomic<long> liveBitmaps{0};

template <class T>
T* Register(T* object) {
    gdi::Track(object);
    return object;
}

HBITMAP NewBitmap(int width, int height) {
    if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HBITMAP bitmap = Register(new GdiBitmap(width, height));
    ++liveBitmaps;
    return bitmap;
}

struct StockObjects {
    StockObjects() {
        objects[WHITE_BRUSH] = std::make_unique<GdiBrush>(RGB(255, 255, 255), GdiBrush::Style::Solid);
        objects[BLACK_BRUSH] = std::make_unique<GdiBrush>(RGB(0, 0, 0), GdiBrush::Style::Solid);
        objects[NULL_BRUSH] = std::make_unique<GdiBrush>(0, GdiBrush::Style::Null);
        objects[WHITE_PEN] = std::make_unique<GdiPen>(PS_SOLID, 1, RGB(255, 255, 255));
        objects[BLACK_PEN] = std::make_unique<GdiPen>(PS_SOLID, 1, RGB(0, 0, 0));
        objects[NULL_PEN] = std::make_unique<GdiPen>(PS_NULL, 1, 0);
        for (auto& object : objects) {
            if (object) {
                object->stock = true;
                gdi::Track(object.get());
            }
        }
    }
    std::array<std::unique_ptr<GdiObject>, NULL_PEN + 1> objects;
};

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC /*reference*/, int width, int height) {
    return NewBitmap(width, height);
}

HBITMAP CreateDiscardableBitmap(HDC /*reference*/, int width, int height) {
    return NewBitmap(width, height);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return Register(new GdiBrush(color & 0xFFFFFF, GdiBrush::Style::Solid));
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style != PS_SOLID && style != PS_NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Register(new GdiPen(style, width < 1 ? 1 : width, color & 0xFFFFFF));
}

HGDIOBJ GetStockObject(int index) {
    static StockObjects stock;
    if (index < 0 || index >= static_cast<int>(stock.objects.size())) {
        return nullptr;
    }
    return stock.objects[static_cast<std::size_t>(index)].get();
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiObject* live = gdi::LiveObject(object);
    if (!live) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (live->stock) {
        return TRUE;
    }
    if (live->selections > 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    gdi::Untrack(live);
    if (live->kind == GdiObject::Kind::Bitmap) {
        --liveBitmaps;
    }
    delete live;
    return TRUE;
}

long LiveBitmapCount() {
    return liveBitmaps;
}

BOOL DeleteObject(HBITMAP bitmap) {
    return DeleteObject(static_cast<HGDIOBJ>(bitmap));
}
BOOL DeleteObject(HBRUSH brush) {
    return DeleteObject(static_cast<HGDIOBJ>(brush));
}
BOOL DeleteObject(HPEN pen) {
    return DeleteObject(static_cast<HGDIOBJ>(pen));
}

int GetObject(HBITMAP bitmap, BITMAP* info) {
    GdiBitmap* live = gdi::LiveBitmap(bitmap);
    if (!live || !info) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    info->bmType = 0;
    info->bmWidth = live->width;
    info->bmHeight = live->height;
    info->bmWidthBytes = live->width * 4;
    info->bmPlanes = 1;
    info->bmBitsPixel = 32;
    return static_cast<int>(sizeof(BITMAP));
}
