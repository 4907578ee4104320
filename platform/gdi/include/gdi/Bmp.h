#pragma once
// BMP files: loading uncompressed 1-, 4-, 8-, 24- and 32-bit images (bottom-up or top-down)
// into bitmaps, and writing a bitmap as a 24-bit file. Loading checks every size and offset
// against the data: a damaged file gives null, never a read outside it.
#include <cstddef>
#include <span>
#include <string>
#include <vector>
#include "gdi/Gdi.h"

#pragma GCC visibility push(default)

HBITMAP LoadBitmapFromBytes(std::span<const std::byte> data);
HBITMAP LoadBitmapFromFile(const std::string& path);
// BITMAP resource `id` of a module (null: the running program).
HBITMAP LoadBitmap(HMODULE module, int id);

// Empty on an unknown bitmap.
std::vector<std::byte> SaveBitmapToBytes(HBITMAP bitmap);

#pragma GCC visibility pop
