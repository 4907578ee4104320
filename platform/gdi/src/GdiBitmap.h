#pragma once
// A bitmap of 32-bit pixels in the 0xFFRRGGBB layout, owning its pixels or borrowing a caller's
// buffer (CreateDCOverBuffer).
#include <cstdint>
#include <vector>
#include "GdiObject.h"

struct GdiBitmap final : GdiObject {
    GdiBitmap(int w, int h)
        : GdiObject(Kind::Bitmap),
          width(w),
          height(h),
          stride(w),
          storage(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kBlack),
          pixels(storage.data()) {}
    GdiBitmap(std::uint32_t* buffer, int w, int h, int s)
        : GdiObject(Kind::Bitmap), width(w), height(h), stride(s), pixels(buffer) {}

    static constexpr std::uint32_t kBlack = 0xFF000000u;

    static constexpr std::uint32_t FromColor(COLORREF c) {
        return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
               (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
    }
    static constexpr COLORREF ToColor(std::uint32_t p) {
        return RGB(static_cast<BYTE>((p >> 16) & 0xFF), static_cast<BYTE>((p >> 8) & 0xFF),
                   static_cast<BYTE>(p & 0xFF));
    }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint32_t& At(int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
                      static_cast<std::size_t>(x)];
    }

    int width;
    int height;
    int stride;
    std::vector<std::uint32_t> storage;
    std::uint32_t* pixels;
};
