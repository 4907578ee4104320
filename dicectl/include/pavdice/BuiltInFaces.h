#pragma once
// The six built-in faces and their mask, each decoded from the module's resources at its first
// use and kept while the module is loaded: every control of the module draws from the same
// pictures, so no draw decodes a bitmap twice, and a face no die has shown takes no memory.
#include "afx/PictureHolder.h"

namespace pavdice {

// Face 1 to 6.
const CPictureHolder& BuiltInFace(int face);
const CPictureHolder& BuiltInMask();

}  // namespace pavdice
