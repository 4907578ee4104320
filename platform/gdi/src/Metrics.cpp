// Device capabilities, MulDiv and the system colours.
#include "HandleTable.h"
#include "sys/Environment.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

constexpr int kDefaultLogPixels = 96;

int LogPixels() {
    const std::string setting = EnvironmentValue("PAV_LOGPIXELS");
    char* end = nullptr;
    const long value = std::strtol(setting.c_str(), &end, 10);
    return (end != setting.c_str() && *end == '\0' && value >= 24 && value <= 960) ? static_cast<int>(value)
                                                                                   : kDefaultLogPixels;
}

}  // namespace

int GetDeviceCaps(HDC dc, int index) {
    HDC__* live = gdi::LiveDC(dc);
    if (!live) {
        return 0;
    }
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return LogPixels();
    case BITSPIXEL: return 32;
    case HORZRES: return live->bitmap ? live->bitmap->width : 0;
    case VERTRES: return live->bitmap ? live->bitmap->height : 0;
    default: return 0;
    }
}

int MulDiv(int a, int b, int c) {
    if (c == 0) {
        return -1;
    }
    // Halves round away from zero: divide the magnitudes, then put the sign back.
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t magnitude = product < 0 ? -product : product;
    const std::int64_t divisor = c < 0 ? -static_cast<std::int64_t>(c) : c;
    const std::int64_t quotient = (magnitude + divisor / 2) / divisor;
    const std::int64_t result = ((product < 0) != (c < 0)) ? -quotient : quotient;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min()) {
        return -1;
    }
    return static_cast<int>(result);
}

COLORREF GetSysColor(int index) {
    // The platform's standard scheme.
    static constexpr std::array<COLORREF, 25> scheme{
        RGB(192, 192, 192),  // 0 scroll bar
        RGB(0, 128, 128),    // 1 desktop
        RGB(0, 0, 128),      // 2 active caption
        RGB(128, 128, 128),  // 3 inactive caption
        RGB(192, 192, 192),  // 4 menu
        RGB(255, 255, 255),  // 5 window
        RGB(0, 0, 0),        // 6 window frame
        RGB(0, 0, 0),        // 7 menu text
        RGB(0, 0, 0),        // 8 window text
        RGB(255, 255, 255),  // 9 caption text
        RGB(192, 192, 192),  // 10 active border
        RGB(192, 192, 192),  // 11 inactive border
        RGB(128, 128, 128),  // 12 application workspace
        RGB(0, 0, 128),      // 13 highlight
        RGB(255, 255, 255),  // 14 highlight text
        RGB(192, 192, 192),  // 15 button face
        RGB(128, 128, 128),  // 16 button shadow
        RGB(128, 128, 128),  // 17 grey text
        RGB(0, 0, 0),        // 18 button text
        RGB(192, 192, 192),  // 19 inactive caption text
        RGB(255, 255, 255),  // 20 button highlight
        RGB(0, 0, 0),        // 21 3D dark shadow
        RGB(223, 223, 223),  // 22 3D light
        RGB(0, 0, 0),        // 23 tooltip text
        RGB(255, 255, 225),  // 24 tooltip background
    };
    if (index < 0 || index >= static_cast<int>(scheme.size())) {
        return 0;
    }
    return scheme[static_cast<std::size_t>(index)];
}
