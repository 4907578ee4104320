// Any bytes given to the BMP loader: a bitmap or null, never a read outside the data.
#include "gdi/Bmp.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HBITMAP bitmap = LoadBitmapFromBytes({reinterpret_cast<const std::byte*>(data), size});
    if (bitmap) {
        SaveBitmapToBytes(bitmap);
        DeleteObject(bitmap);
    }
    return 0;
}
