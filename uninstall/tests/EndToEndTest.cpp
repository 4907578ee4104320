// The whole flow on the real programs: install with scripts/install.sh into a sandboxed prefix,
// start the installed uninstaller, answer in its real window with real key presses (xdotool on a
// private X server), and check files, folders, registry entries and the boot-time removal of
// the temporary copy.
#include "TestDisplay.h"
#include "TestFolder.h"
#include "sys/DeleteAtRestart.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string ProgramKey = "HKLM\\Software\\Quendrix Install\\Installed Programs\\Accessible Quintor";
const std::string UninstallKey = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Accessible Quintor";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

int RunCommand(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            out += buffer;
        }
        ::pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
        out.pop_back();
    }
    return out;
}

template <class Condition>
bool WaitUntil(Condition condition, std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

bool RunsFrom(const fs::path& program) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code ec;
        if (fs::read_symlink(entry.path() / "exe", ec) == program) {
            return true;
        }
    }
    return false;
}

std::vector<fs::path> FilesUnder(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory() || entry.is_symlink()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A private display, registry, Windows, tmpfiles and temporary folder for the programs started.
class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.Started()) << "Xvfb did not start";
        ASSERT_FALSE(bin.empty());
        ::setenv("PAV_REGISTRY", (sandbox / "registry").c_str(), 1);
        ::setenv("PAV_WINDOWS_DIR", (sandbox / "windows").c_str(), 1);
        ::setenv("PAV_TMPFILES_DIR", (sandbox / "tmpfiles.d").c_str(), 1);
        ::setenv("TMPDIR", (sandbox / "tmp").c_str(), 1);
        ::setenv("DISPLAY", display.Name().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("XDG_RUNTIME_DIR", (sandbox / "runtime").c_str(), 1);
        fs::create_directories(sandbox / "tmp");
        fs::create_directories(sandbox / "runtime");
        fs::permissions(sandbox / "runtime", fs::perms::owner_all);
    }

    std::string WaitForWindow(const std::string& title) {
        return Capture("timeout 30 xdotool search --sync --onlyvisible --name '^" + title + "$' 2>/dev/null | head -n 1");
    }

    std::string FindWindow(const std::string& title) {
        return Capture("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -n 1");
    }

    void Press(const std::string& window, const std::string& keys) {
        ASSERT_EQ(RunCommand("xdotool windowfocus " + window + " && sleep 0.3 && xdotool key " + keys), 0);
    }

    // Starts an uninstaller named like the installed one, which must hand over to one temporary
    // copy at once.
    fs::path StartUninstaller(const fs::path& program) {
        EXPECT_EQ(RunCommand(program.string()), 0);
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(sandbox / "tmp")) {
            if (entry.path().filename().string().starts_with("~qz")) {
                copies.push_back(entry.path());
            }
        }
        EXPECT_EQ(copies.size(), 1u);
        return copies.empty() ? fs::path() : copies.front();
    }

    void ExpectListedForBootRemoval(const fs::path& copy) {
        const std::string list = TmpfilesFile();
        EXPECT_NE(ReadFileBytes(list).find(copy.string()), std::string::npos) << list;
        EXPECT_EQ(RunCommand("systemd-tmpfiles --boot --remove " + list), 0);
        EXPECT_FALSE(fs::exists(copy));
    }

    TestDisplay display;
    TestFolder sandbox;
    std::string bin = Env("PAV_BIN_DIR");
};

// The shipped uninstaller carries no description: its copy says so and ends.
TEST_F(SandboxTest, ShippedUninstallerRejectsTheMissingDescription) {
    const fs::path copy = StartUninstaller(bin + "/pavauninstall");
    ASSERT_FALSE(copy.empty());
    const std::string error = WaitForWindow("Error");
    ASSERT_FALSE(error.empty()) << "no rejection message";
    EXPECT_EQ(FindWindow("Uninstall"), "") << "the window is never shown after a rejection";
    Press(error, "Return");
    ASSERT_TRUE(WaitUntil([&] { return !RunsFrom(copy); })) << "the copy did not end";
    ExpectListedForBootRemoval(copy);
}

// No temporary copy can be made: the user is told, and the exit code says so.
TEST_F(SandboxTest, RelocationThatCannotMakeItsCopyIsReported) {
    ::setenv("TMPDIR", (sandbox / "missing").c_str(), 1);
    const std::string status = sandbox / "status";
    ASSERT_EQ(RunCommand("(" + bin + "/pavauninstall; echo $? > " + status + ") > /dev/null 2>&1 &"), 0);
    const std::string message = WaitForWindow("Uninstall");
    ASSERT_FALSE(message.empty()) << "no message about the failed relocation";
    Press(message, "Return");
    ASSERT_TRUE(WaitUntil([&] { return !ReadFileBytes(status).empty(); }));
    EXPECT_EQ(ReadFileBytes(status), "1\n");
}

class EndToEndTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        reg = bin + "/reg";
        // The build folder is the one holding the programs, unless PAV_BUILD_DIR names another.
        const std::string build = Env("PAV_BUILD_DIR").empty() ? fs::path(bin).parent_path().string() : Env("PAV_BUILD_DIR");
        const std::string install = Env("PAV_SOURCE_DIR") + "/scripts/install.sh --no-build --build-dir " + build +
                                    " " + prefix.string();
        ASSERT_EQ(RunCommand(install + " > " + (sandbox / "install.log") + " 2>&1"), 0)
            << Capture("cat " + (sandbox / "install.log"));
        ASSERT_TRUE(fs::exists(uninstaller));
        ASSERT_TRUE(EntryExists(ProgramKey));
        ASSERT_TRUE(EntryExists(UninstallKey));
        installed = FilesUnder(prefix);
    }

    bool EntryExists(const std::string& key) { return RunCommand(reg + " query \"" + key + "\" > /dev/null 2>&1") == 0; }

    fs::path prefix = sandbox.path() / "prefix";
    fs::path uninstaller = prefix / "lib/quintor/quintor-uninstall";
    std::string reg;
    std::vector<fs::path> installed;
};

TEST_F(EndToEndTest, YesRemovesEverythingAndTheCopyGoesAtTheNextStart) {
    const fs::path copy = StartUninstaller(uninstaller);
    ASSERT_FALSE(copy.empty());
    const std::string window = WaitForWindow("Uninstall");
    ASSERT_FALSE(window.empty()) << "the uninstall window did not appear";
    Press(window, "alt+y");
    const std::string removed = WaitForWindow("Program Removed");
    ASSERT_FALSE(removed.empty()) << "no success message";
    Press(removed, "Return");
    ASSERT_TRUE(WaitUntil([&] { return !RunsFrom(copy); })) << "the copy did not end";

    for (const fs::path& file : installed) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << file;
    }
    EXPECT_FALSE(fs::exists(prefix)) << "the folders the install created are gone";
    EXPECT_FALSE(EntryExists(ProgramKey));
    EXPECT_FALSE(EntryExists(UninstallKey));
    ExpectListedForBootRemoval(copy);
}

// No, Enter on the name box (no button is the default) and Escape all close without removing.
class DeclineTest : public EndToEndTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DeclineTest, RemovesNothingButTheCopyStillGoes) {
    const fs::path copy = StartUninstaller(uninstaller);
    ASSERT_FALSE(copy.empty());
    const std::string window = WaitForWindow("Uninstall");
    ASSERT_FALSE(window.empty()) << "the uninstall window did not appear";
    Press(window, GetParam());
    ASSERT_TRUE(WaitUntil([&] { return !RunsFrom(copy); })) << "the copy did not end";

    EXPECT_EQ(FilesUnder(prefix), installed);
    EXPECT_TRUE(EntryExists(ProgramKey));
    EXPECT_TRUE(EntryExists(UninstallKey));
    ExpectListedForBootRemoval(copy);
}

INSTANTIATE_TEST_SUITE_P(Keys, DeclineTest, ::testing::Values("alt+n", "Return", "Escape"));

// The window manager owns the real system menu; the About entry is in the window's own menu,
// which the Menu key opens.
TEST_F(EndToEndTest, AboutBoxFromTheWindowMenuThenNo) {
    const fs::path copy = StartUninstaller(uninstaller);
    ASSERT_FALSE(copy.empty());
    const std::string window = WaitForWindow("Uninstall");
    ASSERT_FALSE(window.empty()) << "the uninstall window did not appear";
    Press(window, "Menu");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(RunCommand("xdotool key a"), 0);  // "&About Uninstall..."
    const std::string about = WaitForWindow("About PavaUninstall");
    ASSERT_FALSE(about.empty()) << "the About box did not appear";
    Press(about, "Escape");
    ASSERT_TRUE(WaitUntil([&] { return FindWindow("About PavaUninstall").empty(); }));
    EXPECT_EQ(FindWindow("Uninstall"), window) << "the uninstall window stays, still asking";
    Press(window, "alt+n");
    ASSERT_TRUE(WaitUntil([&] { return !RunsFrom(copy); })) << "the copy did not end";
    EXPECT_EQ(FilesUnder(prefix), installed);
}

}  // namespace
