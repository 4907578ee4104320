#include "pavdice/ComposedFaces.h"

#include <cstddef>

namespace pavdice {

HBITMAP& ComposedFaces::Slot(int face, const Key& key) {
    if (!(key == m_key)) {
        Clear();
        m_key = key;
    }
    return m_bitmaps[static_cast<std::size_t>(face - 1)];
}

void ComposedFaces::Clear() {
    for (HBITMAP& bitmap : m_bitmaps) {
        if (bitmap) {
            DeleteObject(bitmap);
            bitmap = nullptr;
        }
    }
}

}  // namespace pavdice
