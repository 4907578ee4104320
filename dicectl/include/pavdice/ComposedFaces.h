#pragma once
// Faces already laid over the background colour through the mask, for one face rectangle size,
// source size and colour: a run-mode draw copies the stored bitmap instead of composing again.
// A draw at another size or colour drops what was stored first, so at most six are kept.
#include "gdi/Gdi.h"

#include <array>

namespace pavdice {

class ComposedFaces {
public:
    struct Key {
        int width = 0;  // the face rectangle
        int height = 0;
        int sourceWidth = 0;  // the built-in pictures, in screen pixels
        int sourceHeight = 0;
        COLORREF color = 0;
        bool operator==(const Key&) const = default;
    };

    ComposedFaces() = default;
    ComposedFaces(const ComposedFaces&) = delete;
    ComposedFaces& operator=(const ComposedFaces&) = delete;
    ~ComposedFaces() { Clear(); }

    // The stored bitmap for face 1 to 6 under `key`, null until the caller stores one there.
    HBITMAP& Slot(int face, const Key& key);
    void Clear();

private:
    Key m_key;
    std::array<HBITMAP, 6> m_bitmaps{};
};

}  // namespace pavdice
