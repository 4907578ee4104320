// Device contexts: creation, selection and the host's access to their pixels.
#include "DeviceContext.h"
#include "HandleTable.h"
#include "sys/Errors.h"

HDC__::HDC__(Surface surface) : screen(surface == Surface::Screen) {
    if (!screen) {
        // Owned by the DC: DeleteObject leaves it alone, as it does stock objects.
        defaultBitmap = std::make_unique<GdiBitmap>(1, 1);
        defaultBitmap->stock = true;
        bitmap = defaultBitmap.get();
        bitmap->selections++;
    }
    brush = static_cast<GdiBrush*>(GetStockObject(WHITE_BRUSH));
    pen = static_cast<GdiPen*>(GetStockObject(BLACK_PEN));
    brush->selections++;
    pen->selections++;
}

HDC__::~HDC__() {
    for (GdiObject* object :
         {static_cast<GdiObject*>(bitmap), static_cast<GdiObject*>(brush), static_cast<GdiObject*>(pen)}) {
        if (object) {
            object->selections--;
        }
    }
}

GdiObject* HDC__::Select(GdiObject* object) {
    GdiObject* previous = nullptr;
    switch (object->kind) {
    case GdiObject::Kind::Bitmap: {
        if (screen) {
            return nullptr;  // the screen's surface is not a bitmap of ours
        }
        auto* next = static_cast<GdiBitmap*>(object);
        // A bitmap can be selected into one DC at a time, as on the platform.
        if (next != bitmap && next->selections > 0) {
            return nullptr;
        }
        previous = bitmap;
        bitmap = next;
        break;
    }
    case GdiObject::Kind::Brush:
        previous = brush;
        brush = static_cast<GdiBrush*>(object);
        break;
    case GdiObject::Kind::Pen:
        previous = pen;
        pen = static_cast<GdiPen*>(object);
        break;
    }
    previous->selections--;
    object->selections++;
    return previous;
}

namespace {

HDC Register(HDC dc) {
    gdi::Track(dc);
    if (dc->defaultBitmap) {
        gdi::Track(dc->defaultBitmap.get());
    }
    return dc;
}

HDC TheScreen() {
    static HDC screen = Register(new HDC__(HDC__::Surface::Screen));
    return screen;
}

}  // namespace

HDC CreateCompatibleDC(HDC /*reference*/) {
    return Register(new HDC__(HDC__::Surface::Memory));
}

BOOL DeleteDC(HDC dc) {
    if (!gdi::LiveDC(dc) || dc == TheScreen()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    gdi::Untrack(dc);
    gdi::Untrack(dc->borrowedBuffer.get());
    gdi::Untrack(dc->defaultBitmap.get());
    delete dc;
    return TRUE;
}

HDC GetDC(HWND /*window*/) {
    return TheScreen();
}

int ReleaseDC(HWND /*window*/, HDC dc) {
    return dc == TheScreen() ? 1 : 0;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    HDC__* live = gdi::LiveDC(dc);
    GdiObject* selected = gdi::LiveObject(object);
    if (!live || !selected) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return live->Select(selected);
}

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
    return static_cast<HBITMAP>(SelectObject(dc, static_cast<HGDIOBJ>(bitmap)));
}

HBRUSH SelectObject(HDC dc, HBRUSH brush) {
    return static_cast<HBRUSH>(SelectObject(dc, static_cast<HGDIOBJ>(brush)));
}

HPEN SelectObject(HDC dc, HPEN pen) {
    return static_cast<HPEN>(SelectObject(dc, static_cast<HGDIOBJ>(pen)));
}

PixelBuffer GetDCPixels(HDC dc) {
    HDC__* live = gdi::LiveDC(dc);
    if (!live || !live->bitmap || live->bitmap->width == 0 || live->bitmap->height == 0) {
        return {};
    }
    GdiBitmap& bitmap = *live->bitmap;
    return {bitmap.pixels, bitmap.width, bitmap.height, bitmap.stride};
}

HDC CreateDCOverBuffer(std::uint32_t* pixels, int width, int height, int stride) {
    if (!pixels || width <= 0 || height <= 0 || stride < width) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* dc = new HDC__(HDC__::Surface::Memory);
    dc->borrowedBuffer = std::make_unique<GdiBitmap>(pixels, width, height, stride);
    dc->Select(dc->borrowedBuffer.get());
    gdi::Track(dc->borrowedBuffer.get());
    return Register(dc);
}
