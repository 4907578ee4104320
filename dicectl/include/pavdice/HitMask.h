#pragma once
// Where a control's die lies: one bit per pixel of the stretched mask, set on the die, clear on
// the background (a black pixel of the mask). A point beyond the stretched mask's rectangle is
// outside. A control keeps this instead of the stretched mask's 32-bit pixels.
#include "gdi/Gdi.h"

#include <cstddef>
#include <vector>

namespace pavdice {

class HitMask {
public:
    explicit HitMask(const PixelBuffer& stretched);

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    // For a point it contains.
    bool OnDie(int x, int y) const { return m_die[Index(x, y)]; }

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<bool> m_die;
};

}  // namespace pavdice
