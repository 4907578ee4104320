#pragma once
// The properties of an object whose type (from its type information) is a given user type,
// for the standard pages: "OLE_COLOR" for colours, "IPictureDisp" for pictures.
#include <string>
#include <vector>
#include "com/Dispatch.h"

struct TypedProperty {
    std::string name;
    DISPID id = 0;
};

// Readable and writable properties of `object` typed `userType` (or, when given, named
// `alsoNamed`), in type-information order. Without type information: the properties among
// `fallback` names that the object knows.
std::vector<TypedProperty> FindTypedProperties(IDispatch* object, const std::vector<std::string>& userTypes,
                                               const std::vector<std::string>& fallback);
