#include "pavdice/BuiltInFaces.h"

#include "pavdice/PavadiceIds.h"

#include <array>
#include <cstddef>

namespace pavdice {

namespace {

struct Pictures {
    Pictures() {
        for (std::size_t i = 0; i < faces.size(); ++i) {
            faces[i].CreateFromBitmap(IdbFirstFace + static_cast<UINT>(i));
        }
        mask.CreateFromBitmap(IdbMask);
    }
    std::array<CPictureHolder, 6> faces;
    CPictureHolder mask;
};

// Built at the first draw, from the resources of the module current then: this module's.
const Pictures& Decoded() {
    static const Pictures pictures;
    return pictures;
}

}  // namespace

const CPictureHolder& BuiltInFace(int face) {
    return Decoded().faces[static_cast<std::size_t>(face - 1)];
}

const CPictureHolder& BuiltInMask() {
    return Decoded().mask;
}

}  // namespace pavdice
