#include "sys/Errors.h"
#include "sys/Files.h"
#include "sys/Module.h"

#include <gtest/gtest.h>

namespace {

using Answer = int();

int Ask(HMODULE module) {
    Answer* answer = GetProcAddressAs<Answer>(module, "ProbeAnswer");
    return answer != nullptr ? answer() : -1;
}

// The test sets LD_LIBRARY_PATH to a folder holding a decoy "pavsysprobe.so" (answer 7) and
// "pavsysfar.so" (answer 99); the real probe (answer 42) sits beside the test program.
TEST(ModuleTest, SearchesTheProgramFolderFirstThenTheLibraryPath) {
    HMODULE probe = LoadLibrary("PavSysProbe");  // found as its lower-case "pavsysprobe.so"
    ASSERT_NE(probe, nullptr) << GetLastErrorText();
    EXPECT_EQ(Ask(probe), 42);
    EXPECT_EQ(ModulePath(probe), ProgramFolder() + "/pavsysprobe.so");

    HMODULE far = LoadLibrary("pavsysfar");
    ASSERT_NE(far, nullptr) << GetLastErrorText();
    EXPECT_EQ(Ask(far), 99);

    HMODULE byPath = LoadLibrary(ProgramFolder() + "/pavsysprobe.so");
    EXPECT_EQ(byPath, probe) << "one module, one handle";

    EXPECT_TRUE(FreeLibrary(byPath));
    EXPECT_TRUE(FreeLibrary(probe));
    EXPECT_TRUE(FreeLibrary(far));
    EXPECT_FALSE(FreeLibrary(probe)) << "every load is freed already";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(ModuleTest, TellsAMissingModuleFromAMissingEntryPoint) {
    EXPECT_EQ(LoadLibrary("NoSuchModule"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_NE(GetLastErrorText().find("NoSuchModule"), std::string::npos) << GetLastErrorText();

    // Found beside the program, but it needs a symbol nothing provides: the loader's reason is kept.
    EXPECT_EQ(LoadLibrary("pavsysbroken"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_NE(GetLastErrorText().find("pav_symbol_nobody_defines"), std::string::npos) << GetLastErrorText();

    HMODULE probe = LoadLibrary("pavsysprobe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(GetProcAddress(probe, "NoSuchEntry"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_NE(GetLastErrorText().find("NoSuchEntry"), std::string::npos) << GetLastErrorText();
    EXPECT_TRUE(FreeLibrary(probe));

    int notAModule = 0;
    EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(&notAModule), "ProbeAnswer"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

int LocalFunction() { return 1; }

TEST(ModuleTest, HandlesOfLoadedModulesAndOfTheProgram) {
    HMODULE program = GetModuleHandle(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(ModuleFromAddress(reinterpret_cast<const void*>(&LocalFunction)), program);
    EXPECT_EQ(ModulePath(program), ProgramPath());

    EXPECT_EQ(GetModuleHandle("pavsysprobe"), nullptr) << "not loaded, and never loaded by asking";
    HMODULE probe = LoadLibrary("pavsysprobe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(GetModuleHandle("pavsysprobe"), probe);
    EXPECT_EQ(ModuleFromAddress(reinterpret_cast<const void*>(GetProcAddress(probe, "ProbeAnswer"))), probe);
    EXPECT_NE(GetModuleHandle("pavsys"), nullptr) << "the sys library itself, loaded with the program";
    EXPECT_TRUE(FreeLibrary(probe));
}

}  // namespace
