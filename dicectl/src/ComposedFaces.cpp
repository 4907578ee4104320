#include "pavdice/ComposedFaces.h"

#include <array>
#include <cstddef>

namespace pavdice {

// The six faces of one key and the controls holding it.
struct ComposedFaces::Faces {
    explicit Faces(const Key& k) : key(k) {}
    Faces(const Faces&) = delete;
    Faces& operator=(const Faces&) = delete;
    ~Faces() {
        for (HBITMAP bitmap : bitmaps) {
            if (bitmap) {
                DeleteObject(bitmap);
            }
        }
    }

    Key key;
    std::array<HBITMAP, 6> bitmaps{};
    int holders = 0;
    Faces* next = nullptr;
};

// A plain pointer needs no destruction, so the store has no end of its own that could run before
// a control's (the last holder frees each key), and it is empty whenever no control is left, as
// when the module is unloaded.
ComposedFaces::Faces* ComposedFaces::s_firstKey = nullptr;

HBITMAP& ComposedFaces::Slot(int face, const Key& key) {
    if (!m_faces || !(m_faces->key == key)) {
        Release();  // a key only this control held goes before a new one is composed
        Faces* found = s_firstKey;
        while (found && !(found->key == key)) {
            found = found->next;
        }
        if (!found) {
            found = new Faces(key);
            found->next = s_firstKey;
            s_firstKey = found;
        }
        ++found->holders;
        m_faces = found;
    }
    return m_faces->bitmaps[static_cast<std::size_t>(face - 1)];
}

void ComposedFaces::Release() {
    if (!m_faces) {
        return;
    }
    Faces* faces = m_faces;
    m_faces = nullptr;
    if (--faces->holders > 0) {
        return;
    }
    Faces** link = &s_firstKey;
    while (*link != faces) {
        link = &(*link)->next;
    }
    *link = faces->next;
    delete faces;
}

}  // namespace pavdice
