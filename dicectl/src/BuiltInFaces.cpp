#include "pavdice/BuiltInFaces.h"

#include "pavdice/PavadiceIds.h"

#include <array>
#include <cstddef>
#include <mutex>

namespace pavdice {

namespace {

struct Picture {
    std::once_flag decoded;
    CPictureHolder holder;
};

struct Pictures {
    std::array<Picture, 6> faces;
    Picture mask;
};

Pictures& ThePictures() {
    static Pictures pictures;
    return pictures;
}

// Decoded at its first use, from the resources of the module current then: this module's.
const CPictureHolder& Decoded(Picture& picture, UINT id) {
    std::call_once(picture.decoded, [&] { picture.holder.CreateFromBitmap(id); });
    return picture.holder;
}

}  // namespace

const CPictureHolder& BuiltInFace(int face) {
    return Decoded(ThePictures().faces[static_cast<std::size_t>(face - 1)],
                   IdbFirstFace + static_cast<UINT>(face - 1));
}

const CPictureHolder& BuiltInMask() {
    return Decoded(ThePictures().mask, IdbMask);
}

}  // namespace pavdice
