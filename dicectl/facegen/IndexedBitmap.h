#pragma once
// An image of palette indices in the standard 16-colour palette, written as a 4-bit BMP file
// or as a one-image 16-colour icon. Knows nothing of what is drawn on it.
#include <cstdint>
#include <string>
#include <vector>

class IndexedBitmap final {
public:
    static constexpr std::uint8_t Black = 0;
    static constexpr std::uint8_t LightGrey = 7;
    static constexpr std::uint8_t White = 15;

    IndexedBitmap(int width, int height, std::uint8_t fill);

    int width() const { return m_width; }
    int height() const { return m_height; }
    std::uint8_t at(int x, int y) const;
    // Points outside the image are ignored, so shapes may be drawn partly off the edge.
    void set(int x, int y, std::uint8_t index);

    // Both return false when the file cannot be written completely.
    bool writeBmp(const std::string& path) const;
    // `transparent` pixels are masked out in the icon's AND mask.
    bool writeIcon(const std::string& path, std::uint8_t transparent) const;

private:
    std::vector<std::uint8_t> infoHeaderAndPalette(int storedHeight) const;
    std::vector<std::uint8_t> pixelRows() const;
    std::vector<std::uint8_t> maskRows(std::uint8_t transparent) const;

    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
};
