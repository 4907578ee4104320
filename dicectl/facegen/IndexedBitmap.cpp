#include "IndexedBitmap.h"

#include "sys/ByteStream.h"

#include <array>
#include <fstream>

namespace {

// The standard 16-colour palette, as R, G, B.
constexpr std::array<std::array<std::uint8_t, 3>, 16> kPalette{{
    {0x00, 0x00, 0x00},
    {0x80, 0x00, 0x00},
    {0x00, 0x80, 0x00},
    {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80},
    {0x80, 0x00, 0x80},
    {0x00, 0x80, 0x80},
    {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80},
    {0xFF, 0x00, 0x00},
    {0x00, 0xFF, 0x00},
    {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF},
    {0xFF, 0x00, 0xFF},
    {0x00, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

std::size_t paddedRowBytes(int bits) {
    return static_cast<std::size_t>((bits + 31) / 32 * 4);
}

bool writeAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return out.good();
}

}  // namespace

IndexedBitmap::IndexedBitmap(int width, int height, std::uint8_t fill)
    : m_width(width),
      m_height(height),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

std::uint8_t IndexedBitmap::at(int x, int y) const {
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                    static_cast<std::size_t>(x)];
}

void IndexedBitmap::set(int x, int y, std::uint8_t index) {
    if (x >= 0 && y >= 0 && x < m_width && y < m_height) {
        m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                 static_cast<std::size_t>(x)] = index;
    }
}

std::vector<std::uint8_t> IndexedBitmap::infoHeaderAndPalette(int storedHeight) const {
    std::vector<std::uint8_t> out;
    AppendU32(out, 40);
    AppendU32(out, static_cast<std::uint32_t>(m_width));
    AppendU32(out, static_cast<std::uint32_t>(storedHeight));
    AppendU16(out, 1);  // planes
    AppendU16(out, 4);  // bits per pixel
    AppendU32(out, 0);  // uncompressed
    AppendU32(out,
              static_cast<std::uint32_t>(paddedRowBytes(m_width * 4) * static_cast<std::size_t>(m_height)));
    AppendU32(out, 3780);  // 96 pixels per inch, in pixels per metre
    AppendU32(out, 3780);
    AppendU32(out, 16);
    AppendU32(out, 0);
    for (const auto& rgb : kPalette) {
        out.push_back(rgb[2]);
        out.push_back(rgb[1]);
        out.push_back(rgb[0]);
        out.push_back(0);
    }
    return out;
}

// Bottom-up rows of two pixels a byte, high nibble first, padded to four bytes.
std::vector<std::uint8_t> IndexedBitmap::pixelRows() const {
    const std::size_t rowBytes = paddedRowBytes(m_width * 4);
    std::vector<std::uint8_t> out(rowBytes * static_cast<std::size_t>(m_height), 0);
    std::size_t rowStart = 0;
    for (int y = m_height - 1; y >= 0; --y, rowStart += rowBytes) {
        for (int x = 0; x < m_width; ++x) {
            const auto shift = (x % 2 == 0) ? 4 : 0;
            out[rowStart + static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(at(x, y) << shift);
        }
    }
    return out;
}

// Bottom-up rows of one bit a pixel, set where the pixel is `transparent`, padded to four bytes.
std::vector<std::uint8_t> IndexedBitmap::maskRows(std::uint8_t transparent) const {
    const std::size_t rowBytes = paddedRowBytes(m_width);
    std::vector<std::uint8_t> out(rowBytes * static_cast<std::size_t>(m_height), 0);
    std::size_t rowStart = 0;
    for (int y = m_height - 1; y >= 0; --y, rowStart += rowBytes) {
        for (int x = 0; x < m_width; ++x) {
            if (at(x, y) == transparent) {
                out[rowStart + static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    return out;
}

bool IndexedBitmap::writeBmp(const std::string& path) const {
    const auto info = infoHeaderAndPalette(m_height);
    const auto rows = pixelRows();
    std::vector<std::uint8_t> file{'B', 'M'};
    const auto offset = static_cast<std::uint32_t>(14 + info.size());
    AppendU32(file, offset + static_cast<std::uint32_t>(rows.size()));
    AppendU32(file, 0);
    AppendU32(file, offset);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), rows.begin(), rows.end());
    return writeAll(path, file);
}

bool IndexedBitmap::writeIcon(const std::string& path, std::uint8_t transparent) const {
    // An icon image stores the colour rows and then a 1-bit AND mask, its height doubled.
    auto image = infoHeaderAndPalette(m_height * 2);
    const auto rows = pixelRows();
    const auto mask = maskRows(transparent);
    image.insert(image.end(), rows.begin(), rows.end());
    image.insert(image.end(), mask.begin(), mask.end());
    std::vector<std::uint8_t> file;
    AppendU16(file, 0);
    AppendU16(file, 1);  // icon
    AppendU16(file, 1);  // one image
    file.push_back(static_cast<std::uint8_t>(m_width));
    file.push_back(static_cast<std::uint8_t>(m_height));
    file.push_back(16);
    file.push_back(0);
    AppendU16(file, 1);
    AppendU16(file, 4);
    AppendU32(file, static_cast<std::uint32_t>(image.size()));
    AppendU32(file, 22);
    file.insert(file.end(), image.begin(), image.end());
    return writeAll(path, file);
}
