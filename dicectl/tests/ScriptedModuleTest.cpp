// The scripted test build of the module, registered under the control's real class identifier:
// its rolls follow the script file across instances, skip lines that are no face, and fall back
// to the real generator when the script ends.
#include "DiceHost.h"

#include "pavdice/PavadiceIds.h"

#include <set>

using namespace dicetest;
using namespace pavdice;

namespace {

class ScriptedModuleTest : public DiceHost {};

TEST_F(ScriptedModuleTest, RollsFollowTheScriptThenTheGenerator) {
    site::ControlSite& first = Create();
    site::ControlSite& second = Create();
    std::vector<short> rolled;
    for (int i = 0; i < 3; ++i) {
        site::ControlSite& die = i == 1 ? second : first;
        ASSERT_EQ(die.invoke(DispidRandomDice, DISPATCH_METHOD, {}), S_OK);
        rolled.push_back(Value(die));
    }
    EXPECT_EQ(rolled, (std::vector<short>{3, 5, 1})) << "the script's blank line and its 7 are skipped";
    std::set<short> later;
    for (int i = 0; i < 200; ++i) {
        second.invoke(DispidRandomDice, DISPATCH_METHOD, {});
        const short face = Value(second);
        ASSERT_TRUE(face >= 1 && face <= 6) << face;
        later.insert(face);
    }
    EXPECT_EQ(later.size(), 6u) << "after the script the real generator rolls";
}

}  // namespace
