#pragma once
// The C runtime's time, srand and rand, with the platform runtime's 15-bit sequence:
// seed = seed * 214013 + 2531011 (32 bits), result = (seed >> 16) & 0x7FFF. One seed per process.
#include <cstdint>

#pragma GCC visibility push(default)

namespace crt {
// The largest result of rand(); not named after the C library's macro, which would replace it.
constexpr int kRandMax = 0x7FFF;
std::int64_t time(std::int64_t* out);
void srand(unsigned int seed);
int rand();
}  // namespace crt

#pragma GCC visibility pop
