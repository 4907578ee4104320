// A host that embeds the control may let the idle module go (CoFreeUnusedLibraries) and create
// the control again later. Its own program: it lets the module go, which no other test expects.
#include "DiceHost.h"

#include "pavdice/PavadiceIds.h"

#include "com/Activation.h"

#include <memory>
#include <vector>

using namespace dicetest;
using namespace pavdice;

namespace {

constexpr COLORREF kBack = RGB(0x40, 0xA0, 0x20);

class ReactivationTest : public DiceHost {};

// Each round creates, uses and releases a control, then lets the module go. Blocks of every
// small size stay allocated across the next activation, so no bookkeeping of the module made
// then can land at an address freed before and hide a lookup that goes by address.
TEST_F(ReactivationTest, ControlIsCreatedAgainEachTimeTheHostFreedTheIdleModule) {
    CoFreeUnusedLibraries();
    const std::size_t before = CoLoadedModuleCount();
    std::vector<std::unique_ptr<char[]>> held;
    for (int round = 1; round <= 4; ++round) {
        site::ControlSite& site = Create();
        ASSERT_TRUE(site.hasControl()) << "round " << round << ": " << site.lastError();
        EXPECT_EQ(CoLoadedModuleCount(), before + 1) << "round " << round;
        Settle(site, FaceWidth, FaceHeight);
        Put(site, DISPID_BACKCOLOR, VARIANT::Color(kBack));
        const short face = static_cast<short>(round + 1);
        Put(site, DispidValue, VARIANT::I2(face));
        EXPECT_EQ(Value(site), face) << "round " << round;
        EXPECT_EQ(CountFaceMismatches(Draw(site), face, 1, kBack, FaceWidth, FaceHeight), 0) << "round " << round;

        CoFreeUnusedLibraries();
        EXPECT_EQ(CoLoadedModuleCount(), before + 1) << "round " << round << ": let go under a live control";
        site.destroyControl();
        CoFreeUnusedLibraries();
        EXPECT_EQ(CoLoadedModuleCount(), before) << "round " << round << ": the idle module is kept";

        for (std::size_t size = 8; size <= 512; size += 8) {
            held.push_back(std::make_unique<char[]>(size));
        }
    }
}

}  // namespace
