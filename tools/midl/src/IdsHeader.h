#pragma once
// The C++ header of a type library's identifiers, so that the module and its hosts take them
// from the description instead of copying them: the library, class and interface identifiers,
// the library's version and the dispatch identifier of each member and event by name.
#include "com/TypeLibData.h"

#include <stdexcept>
#include <string>

// Thrown when two members of the library share a name but not a dispatch identifier.
struct IdsHeaderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string IdsHeader(const TypeLibData& lib, const std::string& nameSpace, const std::string& source);
