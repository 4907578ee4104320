// The first roll of the process seeds the generator from the clock and discards one number;
// every later roll, from any instance, continues that one sequence. Its own program, so that no
// other roll comes first.
#include "DiceHost.h"

#include "pavdice/PavadiceIds.h"
#include "sys/Crt.h"

#include <cstdint>

using namespace dicetest;
using namespace pavdice;

namespace {

class SeedTest : public DiceHost {};

// The faces the platform's generator gives after srand(seed), skipping `skip` numbers.
std::vector<short> FacesAfterSeed(std::uint32_t seed, int skip, int count) {
    std::vector<short> faces;
    for (int i = 0; i < skip + count; ++i) {
        seed = seed * 214013u + 2531011u;
        const int r = static_cast<int>((seed >> 16) & 0x7FFF);
        if (i >= skip) {
            faces.push_back(static_cast<short>(r * 6 / 32768 + 1));
        }
    }
    return faces;
}

TEST_F(SeedTest, FirstRollSeedsFromTheClockOnceAndDiscardsOneNumber) {
    site::ControlSite& first = Create();
    site::ControlSite& second = Create();
    const std::int64_t before = crt::time(nullptr);
    std::vector<short> rolled;
    for (int i = 0; i < 40; ++i) {
        site::ControlSite& die = i % 2 == 0 ? first : second;
        ASSERT_EQ(die.invoke(DispidRandomDice, DISPATCH_METHOD, {}), S_OK);
        rolled.push_back(Value(die));
    }
    const std::int64_t after = crt::time(nullptr);
    bool matched = false;
    for (std::int64_t t = before; t <= after && !matched; ++t) {
        matched = rolled == FacesAfterSeed(static_cast<std::uint32_t>(t), 1, 40);
    }
    EXPECT_TRUE(matched) << "the rolls are not the clock-seeded sequence after one discarded number";
    for (std::int64_t t = before; t <= after; ++t) {
        EXPECT_NE(rolled, FacesAfterSeed(static_cast<std::uint32_t>(t), 0, 40)) << "nothing was discarded";
    }
    // A host that reseeds the process's generator sees the dice follow it: they never reseed.
    crt::srand(4242);
    std::vector<short> later;
    for (int i = 0; i < 20; ++i) {
        site::ControlSite& die = i % 2 == 0 ? second : first;
        die.invoke(DispidRandomDice, DISPATCH_METHOD, {});
        later.push_back(Value(die));
    }
    EXPECT_EQ(later, FacesAfterSeed(4242, 0, 20));
}

}  // namespace
