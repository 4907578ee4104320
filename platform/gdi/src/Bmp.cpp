// BMP files to bitmaps and back.
#include "gdi/Bmp.h"

#include "BmpReader.h"
#include "GdiBitmap.h"
#include "HandleTable.h"
#include "sys/ByteStream.h"
#include "sys/Errors.h"
#include "sys/Resources.h"
#include "sys/WholeFile.h"

#include <algorithm>
#include <fstream>

HBITMAP LoadBitmapFromBytes(std::span<const std::byte> data) {
    std::optional<DecodedBmp> decoded = DecodeBmp(data);
    if (!decoded) {
        SetLastErrorText(ERROR_INVALID_PARAMETER, "not a readable uncompressed BMP image");
        return nullptr;
    }
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, decoded->width, decoded->height);
    if (bitmap) {
        std::copy(decoded->pixels.begin(), decoded->pixels.end(), bitmap->pixels);
    }
    return bitmap;
}

HBITMAP LoadBitmapFromFile(const std::string& path) {
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        SetLastErrorText(ERROR_FILE_NOT_FOUND, "cannot open " + path);
        return nullptr;
    }
    return LoadBitmapFromBytes(std::as_bytes(std::span(*bytes)));
}

HBITMAP LoadBitmap(HMODULE module, int id) {
    const auto resource = FindResource(module, ResourceType::Bitmap, id);
    if (!resource) {
        SetLastErrorText(ERROR_RESOURCE_NOT_FOUND, "no bitmap resource " + std::to_string(id));
        return nullptr;
    }
    return LoadBitmapFromBytes(*resource);
}

std::vector<std::byte> SaveBitmapToBytes(HBITMAP bitmap) {
    GdiBitmap* live = gdi::LiveBitmap(bitmap);
    if (!live) {
        return {};
    }
    const auto width = static_cast<std::uint32_t>(live->width);
    const auto height = static_cast<std::uint32_t>(live->height);
    const std::uint32_t rowBytes = ((width * 24 + 31) / 32) * 4;
    const std::uint32_t pixelOffset = 14 + 40;
    std::vector<std::byte> out;
    out.reserve(pixelOffset + rowBytes * height);
    AppendU16(out, 0x4D42);
    AppendU32(out, pixelOffset + rowBytes * height);
    AppendU32(out, 0);
    AppendU32(out, pixelOffset);
    AppendU32(out, 40);
    AppendU32(out, width);
    AppendU32(out, height);
    AppendU16(out, 1);
    AppendU16(out, 24);
    AppendU32(out, 0);
    AppendU32(out, rowBytes * height);
    AppendU32(out, 3780);  // 96 pixels per inch, in pixels per metre
    AppendU32(out, 3780);
    AppendU32(out, 0);
    AppendU32(out, 0);
    for (std::uint32_t row = height; row-- > 0;) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t p = live->At(static_cast<int>(x), static_cast<int>(row));
            AppendLittleEndian(out, p, 3);  // blue, green, red
        }
        out.resize(out.size() + (rowBytes - width * 3));
    }
    return out;
}
