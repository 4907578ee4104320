// The game with its dice control's module cut off (a failed copy, a full disk): it stops with the
// one box that names the module and the reason, and its exit code, instead of dying in the loader.
#include "GameFixture.h"

#include <forms/MsgBox.h>
#include <registry/Registry.h>
#include <testsupport/ProgramRun.h>

namespace {

class DamagedControl : public GameFixture {
protected:
    // Cuts the registered module to its first `bytes` bytes, in a copy registered in its place.
    std::string RegisterTruncatedModule(std::size_t bytes) {
        const std::string key = "CLSID\\{1DEBA8E0-5AF1-101C-96E6-0020AF38F4BB}\\InprocServer32";
        RegKey server;
        std::string module;
        EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, key, 0, KEY_ALL_ACCESS, server.Out()), ERROR_SUCCESS);
        EXPECT_EQ(RegQueryString(server.Get(), "", &module), ERROR_SUCCESS);
        const std::string copy = TruncatedCopy(module, bytes, "truncated-dice.so");
        EXPECT_EQ(RegSetString(server.Get(), "", copy), ERROR_SUCCESS);
        return copy;
    }

    void ExpectRefused(std::size_t bytes) {
        const std::string module = RegisterTruncatedModule(bytes);
        EXPECT_EQ(Start(), 1);
        const std::vector<ShownBox> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Accessible Quintor");
        EXPECT_EQ(boxes[0].icon, forms::vbCritical);
        EXPECT_NE(boxes[0].prompt.find(module + " is not a whole loadable module"), std::string::npos)
            << boxes[0].prompt;
        EXPECT_TRUE(Spoken().empty());
    }
};

TEST_F(DamagedControl, ModuleCutAfter3000BytesIsReported) {
    ExpectRefused(3000);
}

TEST_F(DamagedControl, ModuleCutAfter100000BytesIsReported) {
    ExpectRefused(100000);
}

}  // namespace
