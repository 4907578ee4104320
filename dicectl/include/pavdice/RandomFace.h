#pragma once
// Rolling: the face a roll gives. The process has one generator for all dice, seeded from the
// clock at the first roll of any die (one number is discarded after seeding).
#include <cstdint>

namespace pavdice {

// The face for a 15-bit random number r (0 to 32767): floor(r * 6 / 32768) + 1.
constexpr short FaceFromRandom(int r) {
    return static_cast<short>(r * 6 / 32768 + 1);
}

// Seeds the generator on the process's first call, then draws one face.
short RandomFace();

// The face the next roll shows. The module takes it from RandomFace; the scripted test build of
// the module takes it from a file first (see dicectl/CMakeLists.txt).
short NextFace();

}  // namespace pavdice
