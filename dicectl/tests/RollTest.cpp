// RandomDice's faces over the whole range of the generator, and MoveImage's placement.
#include "DiceHost.h"

#include "pavdice/PavadiceIds.h"
#include "sys/Crt.h"

#include <cstdint>

using namespace dicetest;
using namespace pavdice;

namespace {

class RollTest : public DiceHost {};

// The seed after which the generator's next number is exactly `r`: the state must become
// r << 16, so the seed is that state run backwards through seed * 214013 + 2531011.
unsigned SeedGiving(int r) {
    std::uint32_t inverse = 214013;  // Newton's iteration for the inverse modulo 2^32
    for (int i = 0; i < 5; ++i) {
        inverse *= 2u - 214013u * inverse;
    }
    return ((static_cast<std::uint32_t>(r) << 16) - 2531011u) * inverse;
}

TEST_F(RollTest, EveryFifteenBitNumberGivesItsFace) {
    struct Range {
        int first;
        int last;
        short face;
    };
    const std::vector<Range> ranges{{0, 5461, 1},      {5462, 10922, 2},  {10923, 16383, 3},
                                    {16384, 21845, 4}, {21846, 27306, 5}, {27307, 32767, 6}};
    site::ControlSite& site = Create();
    ASSERT_EQ(site.invoke(DispidRandomDice, DISPATCH_METHOD, {}), S_OK);  // the process's seeding
    for (const Range& range : ranges) {
        for (int r = range.first; r <= range.last; ++r) {
            crt::srand(SeedGiving(r));
            site.invoke(DispidRandomDice, DISPATCH_METHOD, {});
            // Read at once: the new face is there before any repaint.
            const short face = Value(site);
            if (face != range.face) {
                FAIL() << "random number " << r << " gave face " << face << ", not " << range.face;
            }
        }
    }
}

TEST_F(RollTest, MoveImagePlacesTheControlInContainerUnits) {
    struct Case {
        site::ContainerUnits units;
        float left, top, width, height;
        QRect expected;
    };
    const std::vector<Case> cases{
        {site::ContainerUnits::Pixels, 10, 20, 30, 40, QRect(10, 20, 30, 40)},
        {site::ContainerUnits::Twips, 150, 300, 1290, 1545, QRect(10, 20, 86, 103)},
        {site::ContainerUnits::Twips, 1710, 500, 2580, 3090, QRect(114, 33, 172, 206)},
        {site::ContainerUnits::Pixels, 0, 0, 0, 0, QRect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        site::ControlSite& site = Create();
        site.setContainerUnits(c.units);
        ASSERT_EQ(site.invoke(
                      DispidMoveImage, DISPATCH_METHOD,
                      {VARIANT::R4(c.left), VARIANT::R4(c.top), VARIANT::R4(c.width), VARIANT::R4(c.height)}),
                  S_OK);
        EXPECT_EQ(site.geometry(), c.expected) << c.left << " " << c.top << " " << c.width << " " << c.height;
    }
}

}  // namespace
