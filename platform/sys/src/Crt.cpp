#include "sys/Crt.h"

#include <atomic>
#include <ctime>

namespace {
// The runtime starts as if srand(1) had been called.
std::atomic<std::uint32_t> seed{1};
}  // namespace

namespace crt {

std::int64_t time(std::int64_t* out) {
    const auto now = static_cast<std::int64_t>(std::time(nullptr));
    if (out != nullptr) {
        *out = now;
    }
    return now;
}

void srand(unsigned int value) {
    seed.store(value);
}

int rand() {
    std::uint32_t current = seed.load();
    std::uint32_t next = 0;
    do {
        next = current * 214013U + 2531011U;
    } while (!seed.compare_exchange_weak(current, next));
    return static_cast<int>((next >> 16) & 0x7FFFU);
}

}  // namespace crt
