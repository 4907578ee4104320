#include "gdi/Bmp.h"
#include "sys/ByteStream.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A BMP file written by hand: palette indices (or RGB triples for 24 bits), rows top first.
struct TinyBmp {
    int bits = 4;
    int width = 0;
    std::vector<std::vector<std::uint32_t>> rows;  // index or 0xRRGGBB
    std::vector<std::uint32_t> palette;            // 0xRRGGBB
    bool topDown = false;

    std::vector<std::byte> Bytes() const {
        const auto height = static_cast<std::uint32_t>(rows.size());
        const auto rowBytes = static_cast<std::uint32_t>(((width * bits + 31) / 32) * 4);
        const auto paletteBytes = static_cast<std::uint32_t>(palette.size() * 4);
        const std::uint32_t offset = 14 + 40 + paletteBytes;
        std::vector<std::byte> out;
        AppendU16(out, 0x4D42);
        AppendU32(out, offset + rowBytes * height);
        AppendU32(out, 0);
        AppendU32(out, offset);
        AppendU32(out, 40);
        AppendU32(out, static_cast<std::uint32_t>(width));
        AppendU32(out, topDown ? static_cast<std::uint32_t>(-static_cast<std::int32_t>(height)) : height);
        AppendU16(out, 1);
        AppendU16(out, static_cast<std::uint32_t>(bits));
        AppendU32(out, 0);
        AppendU32(out, rowBytes * height);
        AppendU32(out, 0);
        AppendU32(out, 0);
        AppendU32(out, static_cast<std::uint32_t>(palette.size()));
        AppendU32(out, 0);
        for (std::uint32_t rgb : palette) {
            AppendU32(out, rgb & 0xFFFFFF);  // blue, green, red, 0
        }
        for (std::uint32_t i = 0; i < height; ++i) {
            const auto& row = rows[topDown ? i : height - 1 - i];
            std::vector<std::byte> packed(rowBytes);
            for (int x = 0; x < width; ++x) {
                const std::uint32_t v = row[static_cast<std::size_t>(x)];
                const auto ux = static_cast<std::size_t>(x);
                if (bits == 4) {
                    packed[ux / 2] |= std::byte(ux % 2 == 0 ? v << 4 : v);
                } else if (bits == 8) {
                    packed[ux] = std::byte(v);
                } else {
                    packed[ux * 3] = std::byte(v & 0xFF);
                    packed[ux * 3 + 1] = std::byte((v >> 8) & 0xFF);
                    packed[ux * 3 + 2] = std::byte((v >> 16) & 0xFF);
                }
            }
            out.insert(out.end(), packed.begin(), packed.end());
        }
        return out;
    }
};

// Pixels of a bitmap as 0xRRGGBB, rows top first.
std::vector<std::vector<std::uint32_t>> Pixels(HBITMAP bitmap) {
    BITMAP info;
    EXPECT_NE(GetObject(bitmap, &info), 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP old = SelectObject(dc, bitmap);
    std::vector<std::vector<std::uint32_t>> rows;
    for (int y = 0; y < info.bmHeight; ++y) {
        std::vector<std::uint32_t> row;
        for (int x = 0; x < info.bmWidth; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            row.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
        }
        rows.push_back(row);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return rows;
}

std::vector<std::uint32_t> Sixteen() {
    std::vector<std::uint32_t> palette(16, 0x808080);
    palette[0] = 0x000000;
    palette[9] = 0xFF0000;
    palette[12] = 0x0000FF;
    palette[15] = 0xFFFFFF;
    return palette;
}

TEST(Bmp, LoadsEachDepthInBothRowOrders) {
    const std::vector<std::vector<std::uint32_t>> expected{
        {0xFFFFFF, 0x000000, 0xFF0000},
        {0x0000FF, 0xFFFFFF, 0x000000},
    };
    const std::vector<std::vector<std::uint32_t>> indices{{15, 0, 9}, {12, 15, 0}};
    std::vector<std::uint32_t> palette256 = Sixteen();
    palette256.resize(256, 0x123456);
    const TinyBmp images[] = {
        {4, 3, indices, Sixteen(), false},  {4, 3, indices, Sixteen(), true},
        {8, 3, indices, palette256, false}, {24, 3, expected, {}, false},
        {24, 3, expected, {}, true},
    };
    for (const TinyBmp& image : images) {
        const std::vector<std::byte> bytes = image.Bytes();
        HBITMAP bitmap = LoadBitmapFromBytes(bytes);
        ASSERT_NE(bitmap, nullptr) << image.bits << " bits";
        EXPECT_EQ(Pixels(bitmap), expected) << image.bits << " bits, top-down " << image.topDown;
        DeleteObject(bitmap);
    }
}

TEST(Bmp, DamagedFilesGiveNull) {
    const TinyBmp image{4, 3, {{15, 0, 9}, {12, 15, 0}}, Sixteen(), false};
    const std::vector<std::byte> good = image.Bytes();
    std::vector<std::vector<std::byte>> damaged;
    for (std::size_t size : {std::size_t{0}, std::size_t{10}, std::size_t{40}, good.size() - 1}) {
        damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
    }
    auto patched = [&](std::size_t at, std::byte value) {
        std::vector<std::byte> copy = good;
        copy[at] = value;
        return copy;
    };
    damaged.push_back(patched(0, std::byte('X')));    // magic
    damaged.push_back(patched(10, std::byte(0xF0)));  // pixel offset past the end
    damaged.push_back(patched(28, std::byte(7)));     // bit depth
    damaged.push_back(patched(30, std::byte(1)));     // RLE compression
    damaged.push_back(patched(21, std::byte(0x7F)));  // absurd width
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        EXPECT_EQ(LoadBitmapFromBytes(damaged[i]), nullptr) << "case " << i;
    }
}

TEST(Bmp, SavedBitmapLoadsBackAndFilesLoad) {
    const TinyBmp image{24, 3, {{0xFFFFFF, 0x000000, 0xFF0000}, {0x0000FF, 0x00FF00, 0x010203}}, {}, false};
    HBITMAP original = LoadBitmapFromBytes(image.Bytes());
    ASSERT_NE(original, nullptr);
    const std::vector<std::byte> saved = SaveBitmapToBytes(original);
    const std::string path = SandboxPath("saved.bmp");
    WriteTextFile(path, std::string(reinterpret_cast<const char*>(saved.data()), saved.size()));
    HBITMAP loaded = LoadBitmapFromFile(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Pixels(loaded), Pixels(original));
    EXPECT_EQ(LoadBitmapFromFile(path + ".missing"), nullptr);
    DeleteObject(loaded);
    DeleteObject(original);
    std::remove(path.c_str());
}

}  // namespace
