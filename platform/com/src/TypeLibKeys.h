#pragma once
// Where a type library's entries live under HKEY_CLASSES_ROOT. Version and locale parts are
// written in hexadecimal, as the platform writes them.
#include <string>
#include "com/Guid.h"
#include "com/Variant.h"

std::string TypeLibKey(const GUID& libid);               // TypeLib\{libid}
std::string TypeLibVersionName(WORD major, WORD minor);  // "1.0"
std::string TypeLibLocaleName(LCID lcid);                // "409"
std::string InterfaceKey(const IID& iid);                // Interface\{iid}
