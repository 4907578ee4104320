#include "pavdice/ComposedFaces.h"

#include <array>
#include <cstddef>
#include <utility>

namespace pavdice {

// The six faces of one key and the count of the shares in them. Each links itself into the
// module's list of keys while it lives; the list only finds them, the shares own them.
struct ComposedFaces::Faces {
    explicit Faces(const Key& k) : key(k), next(s_first) { s_first = this; }
    Faces(const Faces&) = delete;
    Faces& operator=(const Faces&) = delete;
    ~Faces() {
        Faces** link = &s_first;
        while (*link != this) {
            link = &(*link)->next;
        }
        *link = next;
    }

    // The faces of `key`, null when no control holds it.
    static Faces* Find(const Key& key) {
        Faces* found = s_first;
        while (found && !(found->key == key)) {
            found = found->next;
        }
        return found;
    }

    // A plain pointer needs no destruction, so the list has no end of its own that could run
    // before a control's, and it is empty whenever no control is left, as when the module is
    // unloaded.
    static constinit Faces* s_first;

    Key key;
    std::array<gdi::OwnedBitmap, 6> bitmaps;
    int shares = 0;
    Faces* next;
};

constinit ComposedFaces::Faces* ComposedFaces::Faces::s_first = nullptr;

void ComposedFaces::Share::Take(const Key& key) {
    Reset();
    Faces* found = Faces::Find(key);
    m_faces = found ? found : new Faces(key);
    ++m_faces->shares;
}

void ComposedFaces::Share::Reset() {
    Faces* faces = m_faces;
    m_faces = nullptr;
    if (faces && --faces->shares == 0) {
        delete faces;
    }
}

HBITMAP ComposedFaces::Find(int face, const Key& key) {
    if (!m_share || !(m_share->key == key)) {
        m_share.Take(key);
    }
    return m_share->bitmaps[static_cast<std::size_t>(face - 1)].Get();
}

HBITMAP ComposedFaces::Keep(int face, gdi::OwnedBitmap bitmap) {
    gdi::OwnedBitmap& slot = m_share->bitmaps[static_cast<std::size_t>(face - 1)];
    slot = std::move(bitmap);
    return slot.Get();
}

}  // namespace pavdice
