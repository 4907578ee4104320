#include "TypeLibKeys.h"

#include <cstdio>

std::string TypeLibKey(const GUID& libid) {
    return "TypeLib\\" + GuidToString(libid);
}

std::string TypeLibVersionName(WORD major, WORD minor) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x.%x", major, minor);
    return buffer;
}

std::string TypeLibLocaleName(LCID lcid) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", lcid);
    return buffer;
}

std::string InterfaceKey(const IID& iid) {
    return "Interface\\" + GuidToString(iid);
}
