#include "BmpReader.h"

#include "sys/ByteStream.h"

#include <cstring>

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::int64_t kMaxSide = 32767;

class BmpBytes {
public:
    explicit BmpBytes(std::span<const std::byte> data) : m_data(data) {}
    bool Has(std::size_t offset, std::size_t count) const {
        return offset <= m_data.size() && count <= m_data.size() - offset;
    }
    std::uint32_t U8(std::size_t offset) const { return std::to_integer<std::uint32_t>(m_data[offset]); }
    std::uint32_t U16(std::size_t offset) const { return LittleEndianAt(m_data, offset, 2); }
    std::uint32_t U32(std::size_t offset) const { return LittleEndianAt(m_data, offset, 4); }
    std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }

private:
    std::span<const std::byte> m_data;
};

struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0;  // positive: rows bottom-up
    std::uint32_t bits = 0;
    std::size_t paletteOffset = 0;
    std::size_t paletteEntrySize = 4;
    std::size_t paletteCount = 0;
    std::size_t pixelOffset = 0;
};

std::optional<Header> ReadHeader(const BmpBytes& in) {
    if (!in.Has(0, kFileHeaderSize + 4) || in.U16(0) != 0x4D42) {  // "BM"
        return std::nullopt;
    }
    Header h;
    h.pixelOffset = in.U32(10);
    const std::size_t infoSize = in.U32(kFileHeaderSize);
    std::uint32_t colorsUsed = 0;
    if (infoSize == kCoreHeaderSize && in.Has(kFileHeaderSize, kCoreHeaderSize)) {
        h.width = in.U16(kFileHeaderSize + 4);
        h.height = in.U16(kFileHeaderSize + 6);
        h.bits = in.U16(kFileHeaderSize + 10);
        h.paletteEntrySize = 3;
    } else if (infoSize >= kInfoHeaderSize && in.Has(kFileHeaderSize, infoSize)) {
        h.width = in.I32(kFileHeaderSize + 4);
        h.height = in.I32(kFileHeaderSize + 8);
        h.bits = in.U16(kFileHeaderSize + 14);
        if (in.U32(kFileHeaderSize + 16) != kBiRgb) {
            return std::nullopt;
        }
        colorsUsed = in.U32(kFileHeaderSize + 32);
    } else {
        return std::nullopt;
    }
    const bool sizesOk =
        h.width > 0 && h.width <= kMaxSide && h.height != 0 && h.height <= kMaxSide && h.height >= -kMaxSide;
    const bool bitsOk = h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 24 || h.bits == 32;
    if (!sizesOk || !bitsOk) {
        return std::nullopt;
    }
    h.paletteOffset = kFileHeaderSize + infoSize;
    if (h.bits <= 8) {
        const std::size_t full = std::size_t{1} << h.bits;
        h.paletteCount = (colorsUsed == 0 || colorsUsed > full) ? full : colorsUsed;
        if (!in.Has(h.paletteOffset, h.paletteCount * h.paletteEntrySize)) {
            return std::nullopt;
        }
    }
    return h;
}

std::uint32_t PaletteColor(const BmpBytes& in, const Header& h, std::size_t index) {
    if (index >= h.paletteCount) {
        return 0xFF000000u;  // an index past a short palette: black, as the platform shows it
    }
    const std::size_t at = h.paletteOffset + index * h.paletteEntrySize;
    return 0xFF000000u | (in.U8(at + 2) << 16) | (in.U8(at + 1) << 8) | in.U8(at);
}

std::uint32_t ReadPixel(const BmpBytes& in, const Header& h, std::size_t row, int x) {
    const auto ux = static_cast<std::size_t>(x);
    switch (h.bits) {
    case 1: return PaletteColor(in, h, (in.U8(row + ux / 8) >> (7 - ux % 8)) & 0x1);
    case 4: return PaletteColor(in, h, (in.U8(row + ux / 2) >> (ux % 2 == 0 ? 4 : 0)) & 0xF);
    case 8: return PaletteColor(in, h, in.U8(row + ux));
    case 24: {
        const std::size_t at = row + ux * 3;
        return 0xFF000000u | (in.U8(at + 2) << 16) | (in.U8(at + 1) << 8) | in.U8(at);
    }
    default: return 0xFF000000u | (in.U32(row + ux * 4) & 0xFFFFFFu);
    }
}

}  // namespace

std::optional<DecodedBmp> DecodeBmp(std::span<const std::byte> data) {
    const BmpBytes in(data);
    const std::optional<Header> header = ReadHeader(in);
    if (!header) {
        return std::nullopt;
    }
    const Header& h = *header;
    const auto width = static_cast<std::size_t>(h.width);
    const auto height = static_cast<std::size_t>(h.height < 0 ? -h.height : h.height);
    const std::size_t rowBytes = ((width * h.bits + 31) / 32) * 4;
    if (!in.Has(h.pixelOffset, rowBytes * height)) {
        return std::nullopt;
    }
    DecodedBmp out;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.resize(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        const std::size_t stored = h.height > 0 ? height - 1 - y : y;
        const std::size_t row = h.pixelOffset + stored * rowBytes;
        for (std::size_t x = 0; x < width; ++x) {
            out.pixels[y * width + x] = ReadPixel(in, h, row, static_cast<int>(x));
        }
    }
    return out;
}
