#include "pavdice/RandomFace.h"

#include "sys/Crt.h"

namespace pavdice {

namespace {

// True while the module is loaded and no die has rolled yet: shared by all instances.
bool s_bSeedPending = true;

}  // namespace

short RandomFace() {
    if (s_bSeedPending) {
        s_bSeedPending = false;
        crt::srand(static_cast<unsigned int>(crt::time(nullptr)));
        crt::rand();  // the first number after seeding follows the clock too closely
    }
    return FaceFromRandom(crt::rand());
}

}  // namespace pavdice
