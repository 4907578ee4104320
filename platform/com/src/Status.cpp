#include "com/Status.h"

#include <cstdio>

std::string HResultToHex(HRESULT hr) {
    char buffer[11];
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<std::uint32_t>(hr));
    return buffer;
}
