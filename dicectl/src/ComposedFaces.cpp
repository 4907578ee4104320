#include "pavdice/ComposedFaces.h"

#include <cstddef>
#include <vector>

namespace pavdice {

namespace {

// The keys some control of the module holds; a key no control holds any more has expired. The
// store refers to the faces without owning them: they belong to the controls holding their key,
// so neither the store's end (the module's unload) nor a control's leaves a handle dangling.
std::vector<std::weak_ptr<ComposedFaces::Faces>>& Store() {
    static std::vector<std::weak_ptr<ComposedFaces::Faces>> store;
    return store;
}

std::shared_ptr<ComposedFaces::Faces> FacesOf(const ComposedFaces::Key& key) {
    auto& store = Store();
    std::erase_if(store, [](const std::weak_ptr<ComposedFaces::Faces>& held) { return held.expired(); });
    for (const std::weak_ptr<ComposedFaces::Faces>& held : store) {
        std::shared_ptr<ComposedFaces::Faces> faces = held.lock();
        if (faces->key == key) {
            return faces;
        }
    }
    auto faces = std::make_shared<ComposedFaces::Faces>(key);
    store.push_back(faces);
    return faces;
}

}  // namespace

ComposedFaces::Faces::~Faces() {
    for (HBITMAP bitmap : bitmaps) {
        if (bitmap) {
            DeleteObject(bitmap);
        }
    }
}

HBITMAP& ComposedFaces::Slot(int face, const Key& key) {
    if (!m_faces || !(m_faces->key == key)) {
        m_faces.reset();  // a key only this control held goes before a new one is composed
        m_faces = FacesOf(key);
    }
    return m_faces->bitmaps[static_cast<std::size_t>(face - 1)];
}

}  // namespace pavdice
