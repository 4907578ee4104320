#include "sys/Errors.h"
#include "sys/Files.h"
#include "sys/Module.h"
#include "sys/Resources.h"

#include "testsupport/ProgramRun.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <memory>
#include <vector>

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

// A module planted where a user other than the caller or root can put it, or reached only
// through the current folder, is never loaded; the same module in a folder only root can change
// is.
TEST(ModuleTest, SearchSkipsFoldersOthersCanChangeAndTheCurrentFolder) {
    namespace fs = std::filesystem;
    ScratchFolder folder;
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const auto plant = [&folder](const std::string& name, fs::perms perms, uid_t owner = 0) {
        const fs::path dir = folder.path() / name;
        fs::create_directories(dir);
        fs::copy_file(fs::path(ProgramFolder()) / "sys-decoy/pavsysfar.so", dir / "pavsysplanted.so");
        fs::permissions(dir, perms);
        EXPECT_EQ(::chown(dir.c_str(), owner, owner), 0);
        return dir.string();
    };
    const fs::perms shared = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec;
    const std::string work = plant("work", shared);
    plant("work/relative", shared);
    const struct {
        std::string libraryPath;
        std::string name;
        bool loads;
    } cases[] = {
        {plant("trusted", shared), "pavsysplanted", true},
        {plant("open", fs::perms::all), "pavsysplanted", false},
        {plant("sticky", fs::perms::all | fs::perms::sticky_bit), "pavsysplanted", false},
        {plant("group", shared | fs::perms::group_write), "pavsysplanted", false},
        {plant("another-user", shared, 65534), "pavsysplanted", false},
        {":" + folder / "nothing-here", "pavsysplanted", false},
        {"relative", "pavsysplanted", false},
        {folder / "trusted", "./pavsysplanted.so", false},
        {folder / "trusted", "relative/pavsysplanted.so", false},
        {folder / "open", "pavsysprobe", true},  // the program's folder comes first, and is safe
    };
    const std::string saved = std::getenv("LD_LIBRARY_PATH") ? std::getenv("LD_LIBRARY_PATH") : "";
    for (const auto& c : cases) {
        ::setenv("LD_LIBRARY_PATH", c.libraryPath.c_str(), 1);
        const ProgramResult result = RunProgram(ProgramFolder() + "/pavsys_module_search_probe", {c.name}, work);
        EXPECT_EQ(result.exitCode == 0, c.loads) << c.libraryPath << " " << c.name << ": " << result.output;
    }
    ::setenv("LD_LIBRARY_PATH", saved.c_str(), 1);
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

int LocalFunction() {
    return 1;
}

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

// Blocks of every small size, held so that nothing made after this can land where something
// freed before was, and a lookup by address that goes wrong cannot pass by chance.
void HoldSmallBlocks(std::vector<std::unique_ptr<char[]>>& held) {
    for (std::size_t size = 8; size <= 512; size += 8) {
        held.push_back(std::make_unique<char[]>(size));
    }
}

// The loader keeps a module mapped after its last dlclose when it is marked to stay (as modules
// with unique symbols are) or while a loaded module depends on it. Its statics then still hold the
// handle they were given at load, so that handle stays the module's until the loader lets it go.
TEST(ModuleTest, AHandleLastsAsLongAsTheLoaderKeepsTheModule) {
    std::vector<std::unique_ptr<char[]>> held;
    HMODULE resident = LoadLibrary("pavsysresident");
    ASSERT_NE(resident, nullptr) << GetLastErrorText();
    const void* entry = GetProcAddress(resident, "ProbeAnswer");
    ASSERT_NE(entry, nullptr);
    for (int round = 1; round <= 3; ++round) {
        EXPECT_TRUE(FreeLibrary(resident)) << "round " << round;
        EXPECT_FALSE(FreeLibrary(resident)) << "round " << round << ": no load is left to free";
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        HoldSmallBlocks(held);
        EXPECT_EQ(ModuleFromAddress(entry), resident) << "round " << round;
        EXPECT_EQ(GetModuleHandle("pavsysresident"), resident) << "round " << round;
        ASSERT_EQ(LoadLibrary("pavsysresident"), resident) << "round " << round;
        EXPECT_EQ(Ask(resident), 5);
    }
    EXPECT_TRUE(FreeLibrary(resident));

    HMODULE library = LoadLibrary("libpavsysprobe_res");
    ASSERT_NE(library, nullptr) << GetLastErrorText();
    HMODULE dependent = LoadLibrary("pavsysbare");
    ASSERT_NE(dependent, nullptr) << GetLastErrorText();
    EXPECT_TRUE(FreeLibrary(library));
    HoldSmallBlocks(held);
    EXPECT_EQ(GetModuleHandle("libpavsysprobe_res"), library) << "kept for the module that needs it";
    EXPECT_EQ(LoadString(library, 1), "library string");
    EXPECT_TRUE(FreeLibrary(dependent));
    EXPECT_EQ(GetModuleHandle("libpavsysprobe_res"), nullptr) << "gone with the module that needed it";
    EXPECT_EQ(LoadString(library, 1), "");
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << "the handle of a module gone is refused";

    HMODULE reloaded = LoadLibrary("libpavsysprobe_res");
    ASSERT_NE(reloaded, nullptr) << GetLastErrorText();
    EXPECT_EQ(GetModuleHandle("libpavsysprobe_res"), reloaded);
    EXPECT_EQ(LoadString(reloaded, 1), "library string");
    EXPECT_TRUE(FreeLibrary(reloaded));
}

// The loader maps a truncated module's missing pages all the same and the first touch of them
// ends the process with SIGBUS; the load must fail with a reason instead, and this test live on.
TEST(ModuleTest, RefusesADamagedModuleFileBeforeMappingIt) {
    const std::string probe = ProgramFolder() + "/pavsysprobe.so";
    const std::string whole = ReadTextFile(probe);
    ASSERT_GT(whole.size(), 8000u);
    const std::string folder = SandboxFolder();
    struct Case {
        const char* name;
        std::string content;
        const char* reason;
    };
    const Case cases[] = {
        {"first-3000-bytes.so", whole.substr(0, 3000), "truncated or damaged"},
        {"half.so", whole.substr(0, whole.size() / 2), "truncated or damaged"},
        {"header-only.so", whole.substr(0, 40), "shorter than an ELF header"},
        {"text.so", "INPUT(libc.so.6)\n", "not an ELF file"},
        {"empty.so", "", "not an ELF file"},
    };
    for (const Case& c : cases) {
        const std::string path = folder + "/" + c.name;
        WriteTextFile(path, c.content);
        EXPECT_EQ(LoadLibrary(path), nullptr) << c.name;
        EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT) << c.name;
        const std::string text = GetLastErrorText();
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    }

    // The same bytes, whole, still load: the check refuses nothing sound.
    const std::string copy = folder + "/whole.so";
    WriteTextFile(copy, whole);
    HMODULE module = LoadLibrary(copy);
    ASSERT_NE(module, nullptr) << GetLastErrorText();
    EXPECT_EQ(Ask(module), 42);
    EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
