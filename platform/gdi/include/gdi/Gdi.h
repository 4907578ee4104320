#pragma once
// Graphics on 32-bit pixel buffers: device contexts, bitmaps, solid brushes and pens, Rectangle,
// BitBlt/StretchBlt with the three raster operations the system uses, GetPixel, the screen's
// logical pixels per inch and MulDiv. Pure C++: a host puts a buffer on screen itself
// (see PixelBuffer below).
//
// Handles are checked: an operation on a handle that was never created or is already deleted
// fails (FALSE, null or CLR_INVALID) instead of touching freed memory.
#include <cstdint>
#include "sys/Types.h"

#pragma GCC visibility push(default)

struct HDC__;
using HDC = HDC__*;

// Every GDI object (bitmap, brush, pen) is a GdiObject; the typed handles say which kind a call
// expects, and SelectObject takes any of them.
struct GdiObject;
struct GdiBitmap;
struct GdiBrush;
struct GdiPen;
using HGDIOBJ = GdiObject*;
using HBITMAP = GdiBitmap*;
using HBRUSH = GdiBrush*;
using HPEN = GdiPen*;

using COLORREF = std::uint32_t;  // 0x00BBGGRR

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;

constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;

constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;

// Device contexts. A memory DC starts with a 1 by 1 black bitmap, the white brush and the black
// pen selected. The screen DC (GetDC(nullptr)) answers GetDeviceCaps; drawing on it has no
// pixels to change and succeeds without effect.
HDC CreateCompatibleDC(HDC reference);  // reference may be null (the screen)
BOOL DeleteDC(HDC dc);
HDC GetDC(HWND window);  // any window: the screen
int ReleaseDC(HWND window, HDC dc);

// LOGPIXELSX/LOGPIXELSY: 96, or the integer in $PAV_LOGPIXELS when it holds one from 24 to 960.
// HORZRES/VERTRES: the selected bitmap's size; BITSPIXEL 32.
int GetDeviceCaps(HDC dc, int index);

// Bitmaps of 32-bit pixels, black at creation. Width or height 0 gives a bitmap without pixels;
// a negative one or more than 32767 gives null.
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height);
HBITMAP CreateDiscardableBitmap(HDC reference, int width, int height);
HBRUSH CreateSolidBrush(COLORREF color);
// Width 0 or 1 is a one-pixel pen; PS_NULL draws nothing.
HPEN CreatePen(int style, int width, COLORREF color);
// Stock objects are never deleted (DeleteObject on them succeeds without effect).
HGDIOBJ GetStockObject(int index);
// Fails on an object that is selected into a DC, as on the platform. The typed forms exist
// because the object kinds are opaque here, so a typed handle does not convert to HGDIOBJ.
BOOL DeleteObject(HGDIOBJ object);
BOOL DeleteObject(HBITMAP bitmap);
BOOL DeleteObject(HBRUSH brush);
BOOL DeleteObject(HPEN pen);

// Returns the object of the same kind that was selected before, or null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Typed forms, so that callers restore what they replaced without a cast.
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
HBRUSH SelectObject(HDC dc, HBRUSH brush);
HPEN SelectObject(HDC dc, HPEN pen);

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 32;
};
// The bitmaps made by CreateCompatibleBitmap, CreateDiscardableBitmap and the BMP loaders and
// not deleted yet (a DC's own first bitmap and a caller's buffer are not among them): what a
// program holds in pixels, for a leak check or a count of what it keeps.
long LiveBitmapCount();

// Fills `info` for a bitmap; returns the size of BITMAP, 0 on failure.
int GetObject(HBITMAP bitmap, BITMAP* info);

// Fills [left, right) x [top, bottom) with the brush and outlines it with the pen (the outline
// lies inside the rectangle; a wide pen widens it inwards).
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);

// Raster operations SRCCOPY (dest = source), SRCPAINT (dest |= source), SRCAND (dest &= source);
// any other gives FALSE. Pixels that fall outside either bitmap are left alone.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
// Nearest pixel: destination pixel (i, j) of the target rectangle takes source pixel
// (sx + i * sw / width, sy + j * sh / height). Sizes of 0 draw nothing and succeed; negative
// sizes give FALSE.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                DWORD rop);

// CLR_INVALID outside the selected bitmap.
COLORREF GetPixel(HDC dc, int x, int y);
// Returns the colour set, or CLR_INVALID outside the bitmap.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);

// a * b / c rounded to the nearest integer (halves away from zero); -1 when c is 0 or the
// result does not fit in 32 bits.
int MulDiv(int a, int b, int c);

// System colours as the platform's default scheme gives them (COLOR_WINDOW white,
// COLOR_BTNFACE light grey, ...); an unknown index gives 0 (black).
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNTEXT = 18;
COLORREF GetSysColor(int index);

// A host's view of the pixels of a DC's selected bitmap: rows top to bottom, `stride` pixels
// apart, each pixel 0xFFRRGGBB (the layout of QImage::Format_RGB32), so a host can wrap them
// without copying. Empty (null pixels) when the DC is unknown or has no pixels.
struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};
PixelBuffer GetDCPixels(HDC dc);

// A memory DC drawing straight into a caller's buffer (same layout as above) of width by
// height pixels, `stride` pixels per row. The buffer must outlive the DC; DeleteDC leaves it.
HDC CreateDCOverBuffer(std::uint32_t* pixels, int width, int height, int stride);

#pragma GCC visibility pop
