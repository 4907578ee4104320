// The container with a registered control whose module file was cut off: it says which module
// and why, and exits with its failure code instead of dying inside the loader.
#include "registry/Registry.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>

namespace {

const char* const kDiceServerKey = "CLSID\\{1DEBA8E0-5AF1-101C-96E6-0020AF38F4BB}\\InprocServer32";

void RegisterDiceModuleAs(const std::string& module) {
    const ProgramResult run = RunProgram(BinPath("regsvr"), {"/s", BinPath("pavdice.so")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    RegKey key;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, kDiceServerKey, 0, KEY_ALL_ACCESS, key.Out()), ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(key.Get(), "", module), ERROR_SUCCESS);
}

TEST(DamagedControl, TheContainerReportsATruncatedModuleAndFails) {
    for (const std::size_t bytes : {std::size_t{3000}, std::size_t{100000}}) {
        const std::string module =
            TruncatedCopy(BinPath("pavdice.so"), bytes, "pavdice-" + std::to_string(bytes) + ".so");
        RegisterDiceModuleAs(module);
        const ProgramResult run = RunProgram(BinPath("testcon"), {"--control", "PAVDICE.PavadiceCtrl",
                                                                  "--screenshot", SandboxPath("shot.png")});
        EXPECT_EQ(run.signal, 0) << bytes << " bytes: " << run.output;
        EXPECT_EQ(run.exitCode, 1) << bytes << " bytes: " << run.output;
        EXPECT_NE(run.output.find("testcon: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(module + " is not a whole loadable module"), std::string::npos)
            << run.output;
    }
}

}  // namespace
