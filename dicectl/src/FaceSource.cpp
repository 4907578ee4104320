#include "pavdice/RandomFace.h"

namespace pavdice {

short NextFace() {
    return RandomFace();
}

}  // namespace pavdice
