#pragma once
// Resources compiled into a module at build time (see cmake/PavResources.cmake), found by type and
// numeric id through the module's handle. The bytes are the resource file as listed; each piece
// that uses a resource kind parses its own format.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include "sys/Types.h"

#pragma GCC visibility push(default)

enum class ResourceType : WORD {
    Bitmap = 2,     // a BMP file
    Icon = 3,       // a PNG or ICO file
    Dialog = 5,     // a dialog template (afx's text format)
    String = 6,     // one string table entry, UTF-8
    Version = 16,   // a version block (text, "Key=Value" lines)
    TypeLib = 100,  // a compiled type library (com's format)
    Html = 23,      // a document
};

// Null module: the running program.
std::optional<std::span<const std::byte>> FindResource(HMODULE module, ResourceType type, int id);

// String table entry `id`; empty when absent.
std::string LoadString(HMODULE module, int id);

#pragma GCC visibility pop
