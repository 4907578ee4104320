// Pixel operations: Rectangle, BitBlt, StretchBlt, GetPixel, SetPixel.
#include "HandleTable.h"
#include "sys/Errors.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

enum class Rop { Copy, Paint, And };

bool RopFromCode(DWORD code, Rop* rop) {
    switch (code) {
    case SRCCOPY: *rop = Rop::Copy; return true;
    case SRCPAINT: *rop = Rop::Paint; return true;
    case SRCAND: *rop = Rop::And; return true;
    default: return false;
    }
}

// The pixel layout keeps 0xFF in the top byte, and OR and AND of two such pixels keep it too.
void ApplyRow(Rop rop, std::uint32_t* dest, const std::uint32_t* source, const int* columns, int count) {
    switch (rop) {
    case Rop::Copy:
        for (int i = 0; i < count; ++i)
            dest[i] = source[columns[i]];
        break;
    case Rop::Paint:
        for (int i = 0; i < count; ++i)
            dest[i] |= source[columns[i]];
        break;
    case Rop::And:
        for (int i = 0; i < count; ++i)
            dest[i] &= source[columns[i]];
        break;
    }
}

void FillSpan(GdiBitmap& bitmap, int left, int top, int right, int bottom, std::uint32_t pixel) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, bitmap.width);
    bottom = std::min(bottom, bitmap.height);
    for (int y = top; y < bottom; ++y) {
        std::fill(&bitmap.At(left, y), &bitmap.At(left, y) + std::max(right - left, 0), pixel);
    }
}

}  // namespace

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    HDC__* live = gdi::LiveDC(dc);
    if (!live) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!live->bitmap) {
        return TRUE;
    }
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    GdiBitmap& bitmap = *live->bitmap;
    if (!live->brush->null) {
        FillSpan(bitmap, left, top, right, bottom, GdiBitmap::FromColor(live->brush->color));
    }
    if (live->pen->style != PS_NULL) {
        const std::uint32_t pixel = GdiBitmap::FromColor(live->pen->color);
        const int w = live->pen->width;
        FillSpan(bitmap, left, top, right, std::min(top + w, bottom), pixel);
        FillSpan(bitmap, left, std::max(bottom - w, top), right, bottom, pixel);
        FillSpan(bitmap, left, top, std::min(left + w, right), bottom, pixel);
        FillSpan(bitmap, std::max(right - w, left), top, right, bottom, pixel);
    }
    return TRUE;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                DWORD code) {
    HDC__* to = gdi::LiveDC(dest);
    HDC__* from = gdi::LiveDC(source);
    Rop rop{};
    if (!to || !from || !RopFromCode(code, &rop) || width < 0 || height < 0 || sw < 0 || sh < 0) {
        SetLastError(to && from ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!from->bitmap) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!to->bitmap || width == 0 || height == 0 || sw == 0 || sh == 0) {
        return TRUE;
    }
    GdiBitmap& target = *to->bitmap;
    GdiBitmap& image = *from->bitmap;

    // Destination columns that land inside the target and take a source column inside the
    // source; the nearest-pixel rule keeps those columns contiguous.
    std::vector<int> columns;
    columns.reserve(static_cast<std::size_t>(width));
    int firstColumn = -1;
    for (int i = 0; i < width; ++i) {
        const int dx = x + i;
        const auto srcX = static_cast<int>(sx + static_cast<std::int64_t>(i) * sw / width);
        if (dx < 0 || dx >= target.width || srcX < 0 || srcX >= image.width) {
            if (!columns.empty())
                break;
            continue;
        }
        if (firstColumn < 0)
            firstColumn = dx;
        columns.push_back(srcX);
    }
    if (columns.empty()) {
        return TRUE;
    }
    // A copy at the source's own width takes consecutive source pixels: whole runs are copied.
    const bool unscaledCopy = rop == Rop::Copy && sw == width;
    for (int j = 0; j < height; ++j) {
        const int dy = y + j;
        const auto srcY = static_cast<int>(sy + static_cast<std::int64_t>(j) * sh / height);
        if (dy < 0 || dy >= target.height || srcY < 0 || srcY >= image.height) {
            continue;
        }
        std::uint32_t* row = &target.At(firstColumn, dy);
        if (unscaledCopy) {
            std::copy_n(&image.At(columns.front(), srcY), columns.size(), row);
        } else {
            ApplyRow(rop, row, &image.At(0, srcY), columns.data(), static_cast<int>(columns.size()));
        }
    }
    return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    return StretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

COLORREF GetPixel(HDC dc, int x, int y) {
    HDC__* live = gdi::LiveDC(dc);
    if (!live || !live->bitmap || !live->bitmap->Contains(x, y)) {
        return CLR_INVALID;
    }
    return GdiBitmap::ToColor(live->bitmap->At(x, y));
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    HDC__* live = gdi::LiveDC(dc);
    if (!live || !live->bitmap || !live->bitmap->Contains(x, y)) {
        return CLR_INVALID;
    }
    live->bitmap->At(x, y) = GdiBitmap::FromColor(color);
    return color & 0xFFFFFF;
}
