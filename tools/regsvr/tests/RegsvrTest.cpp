// The regsvr program against the com test modules, into this test's own registry.
#include "com/Guid.h"
#include "registry/Registry.h"
#include "testsupport/ProgramRun.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>

namespace {

const char* const kClassServerKey = "CLSID\\{5A0C7E13-3B1D-4C2E-9F60-7A1B2C3D4E50}\\InprocServer32";

// A missing key and a missing value give the same marker, so a test tells registered from
// unregistered by comparing one string.
std::string RegisteredModule() {
    RegKey key;
    std::string path;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, kClassServerKey, 0, KEY_READ, key.Out()) !=
            static_cast<LONG>(ERROR_SUCCESS) ||
        RegQueryString(key.Get(), "", &path) != static_cast<LONG>(ERROR_SUCCESS)) {
        return "<absent>";
    }
    return path;
}

ProgramResult Regsvr(const std::vector<std::string>& args, const std::string& dir = {}) {
    return RunProgram(BinPath("regsvr"), args, dir);
}

// The steps build on one another: each leaves the registry in the state the next one starts from.
TEST(Regsvr, RegistersTheModulesAbsolutePathAndUnregisters) {
    const std::string module = BinPath("pavcomtest.so");
    // Given relative to the working folder, the module still registers where it really is.
    ProgramResult run = Regsvr({"./pavcomtest.so"}, BinPath(""));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "DllRegisterServer in " + module + " succeeded.\n");
    EXPECT_EQ(RegisteredModule(), module);

    run = Regsvr({"/u", module});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "DllUnregisterServer in " + module + " succeeded.\n");
    EXPECT_EQ(RegisteredModule(), "<absent>");

    // The module is absent at this point, so with no output to look at, the registry entry alone
    // proves that the silent run did its work.
    run = Regsvr({"/s", module});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "") << "/s prints nothing";
    EXPECT_EQ(RegisteredModule(), module);
    // Switches are taken with a slash or a dash and in either case; this mix must unregister the
    // module just as "/u /s" would.
    EXPECT_EQ(Regsvr({"-U", "/S", module}).exitCode, 0);
    EXPECT_EQ(RegisteredModule(), "<absent>");
}

struct Failure {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    // Only a part of the output: the test searches for it, so the usage cases need not repeat the
    // whole text.
    std::string message;
};

TEST(Regsvr, EachFailureHasItsOwnMessageAndExitCode) {
    const std::string module = BinPath("pavcomtest.so");
    const std::string noEntry = BinPath("pavcomnoentry.so");
    const std::string missing = SandboxPath("missing.so");
    // No row may leave the module registered, because the last one counts on its absence. The rows
    // that expect exit code 1 stop while the arguments are parsed, before anything is loaded.
    const Failure cases[] = {
        {"no module named", {}, 1, "usage: regsvr [/u] [/s] MODULE"},
        {"unknown switch", {"/x", module}, 1, "usage:"},
        {"two modules", {module, module}, 1, "usage:"},
        {"module missing", {missing}, 3, "LoadLibrary(\"" + missing + "\") failed: "},
        {"entry point missing",
         {noEntry},
         4,
         noEntry + " was loaded, but the DllRegisterServer entry point was not found."},
        {"unregistering what is not registered",
         {"/u", module},
         5,
         "DllUnregisterServer in " + module + " failed. Return code was: 0x80040200\n"},
    };
    for (const Failure& f : cases) {
        const ProgramResult run = Regsvr(f.args);
        EXPECT_EQ(run.exitCode, f.exitCode) << f.what << ": " << run.output;
        EXPECT_NE(run.output.find(f.message), std::string::npos) << f.what << ": " << run.output;
    }
    // With /s the exit code is the only sign of the failure.
    const ProgramResult silent = Regsvr({"/s", missing});
    EXPECT_EQ(silent.exitCode, 3);
    EXPECT_EQ(silent.output, "");
}

// A module cut off by a failed copy used to kill regsvr with SIGBUS inside the loader.
TEST(Regsvr, RefusesATruncatedModuleWithItsPathAndReason) {
    for (const std::size_t bytes : {std::size_t{3000}, std::size_t{100000}}) {
        // The size goes into the file name, pavdice-3000.so and pavdice-100000.so, so the two
        // copies have separate paths.
        const std::string module =
            TruncatedCopy(BinPath("pavdice.so"), bytes, "pavdice-" + std::to_string(bytes) + ".so");
        const ProgramResult run = Regsvr({module});
        // Zero means the process was not killed during the load and lived to report the failure
        // itself.
        EXPECT_EQ(run.signal, 0) << bytes << " bytes: " << run.output;
        EXPECT_EQ(run.exitCode, 3) << bytes << " bytes: " << run.output;
        // The path comes up three times: once in regsvr's own message, then twice in the error
        // text appended to it.
        EXPECT_NE(run.output.find("LoadLibrary(\"" + module + "\") failed: The module " + module +
                                  " could not be loaded: " + module + " is not a whole loadable module"),
                  std::string::npos)
            << run.output;
    }
}

}  // namespace
