#include "pavdice/HitMask.h"

#include <cstdint>

namespace pavdice {

HitMask::HitMask(const PixelBuffer& stretched)
    : m_width(stretched.pixels ? stretched.width : 0),
      m_height(stretched.pixels ? stretched.height : 0),
      m_die(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height)) {
    for (int y = 0; y < m_height; ++y) {
        const std::uint32_t* row =
            stretched.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stretched.stride);
        for (int x = 0; x < m_width; ++x) {
            m_die[Index(x, y)] = (row[x] & 0xFFFFFFu) != 0;  // the pixel's colour, without the top byte
        }
    }
}

}  // namespace pavdice
