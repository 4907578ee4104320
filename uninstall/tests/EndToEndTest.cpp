// The whole flow on the real programs: install with scripts/install.sh into a sandboxed prefix,
// start the installed uninstaller, answer in its real window with real key presses (xdotool on a
// private X server), and check files, folders, registry entries and the boot-time removal of
// the temporary copy.
#include "testsupport/TestAccessibilityBus.h"
#include "sys/DeleteAtRestart.h"
#include "sys/Environment.h"
#include "testsupport/Sandbox.h"
#include "testsupport/TestDisplay.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

const std::string ProgramKey = "HKLM\\Software\\Quendrix Install\\Installed Programs\\Accessible Quintor";
const std::string UninstallKey =
    "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Accessible Quintor";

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

pid_t ProcessRunning(const fs::path& program) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code ec;
        if (fs::read_symlink(entry.path() / "exe", ec) == program) {
            return static_cast<pid_t>(std::stoi(entry.path().filename().string()));
        }
    }
    return -1;
}

// Every file and folder under `root` with its kind, mode and, for a file, its bytes: two equal
// listings mean not a byte of the tree changed.
std::string Listing(const fs::path& root) {
    if (!fs::exists(fs::symlink_status(root))) {
        return "(missing)";
    }
    std::vector<std::string> rows;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::file_status status = it->symlink_status();
        std::ostringstream row;
        row << it->path().lexically_relative(root).string() << " " << static_cast<int>(status.type()) << " "
            << static_cast<unsigned>(status.permissions()) << " ";
        if (fs::is_symlink(status)) {
            row << fs::read_symlink(it->path()).string();
        } else if (fs::is_regular_file(status)) {
            row << ReadTextFile(it->path());
        }
        rows.push_back(row.str());
    }
    std::sort(rows.begin(), rows.end());
    std::string listing;
    for (const std::string& row : rows) {
        listing += row + "\n";
    }
    return listing;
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
        ASSERT_TRUE(accessibility.Started()) << "the accessibility bus did not start";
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

    // A search ends on the X error it gets when a window it looks at is destroyed meanwhile, as a
    // starting program's passing windows are; so it is made again until the window shows.
    std::string WaitForWindow(const std::string& title) {
        std::string found;
        WaitUntil([&] { return !(found = FindWindow(title)).empty(); });
        return found;
    }

    std::string FindWindow(const std::string& title) {
        return Capture("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -n 1");
    }

    void Press(const std::string& window, const std::string& keys) {
        ASSERT_EQ(RunCommand("xdotool windowfocus " + window + " && sleep 0.3 && xdotool key " + keys), 0);
    }

    // A window with `title` other than `except` (a message box captioned like its owner).
    std::string WaitForOtherWindow(const std::string& title, const std::string& except) {
        std::string found;
        WaitUntil([&] {
            std::istringstream ids(
                Capture("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null"));
            for (std::string id; ids >> id;) {
                if (id != except) {
                    found = id;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    // The texts of the windows captioned like the message box `box`, as a screen reader reads
    // them, one a line between line ends.
    std::string MessageText(const std::string& box) {
        const std::string caption = Capture("xdotool getwindowname " + box);
        return "\n" +
               Capture("/usr/bin/python3 '" + EnvironmentValue("PAV_SOURCE_DIR") +
                       "/uninstall/tests/window_texts.py' '" + caption + "'") +
               "\n";
    }

    // The box's text, then OK.
    std::string AcknowledgeMessage(const std::string& box) {
        const std::string text = MessageText(box);
        Press(box, "Return");
        return text;
    }

    // Starts an uninstaller named like the installed one (from `folder`, with `environment`
    // before it), which must hand over to one new temporary copy at once.
    fs::path StartUninstaller(const fs::path& program, const std::string& folder = "/",
                              const std::string& environment = "") {
        const std::vector<fs::path> before = Copies();
        EXPECT_EQ(RunCommand("cd '" + folder + "' && " + environment + " '" + program.string() + "'"), 0);
        std::vector<fs::path> copies;
        for (const fs::path& copy : Copies()) {
            if (std::find(before.begin(), before.end(), copy) == before.end()) {
                copies.push_back(copy);
            }
        }
        EXPECT_EQ(copies.size(), 1u);
        return copies.empty() ? fs::path() : copies.front();
    }

    std::vector<fs::path> Copies() const {
        std::vector<fs::path> copies;
        // Each copy sits alone in a private folder of its own in the temporary folder.
        for (const auto& folder : fs::directory_iterator(sandbox / "tmp")) {
            if (!folder.is_directory() || !folder.path().filename().string().starts_with("pavuninstall.")) {
                continue;
            }
            for (const auto& entry : fs::directory_iterator(folder.path())) {
                if (entry.path().filename().string().starts_with("~qz")) {
                    copies.push_back(entry.path());
                }
            }
        }
        return copies;
    }

    // A copy left running by a failed check would hold the display.
    void TearDown() override {
        for (const fs::path& copy : Copies()) {
            if (const pid_t pid = ProcessRunning(copy); pid > 0) {
                ::kill(pid, SIGKILL);
            }
        }
    }

    // Yes in the uninstaller's window; the text of the outcome box captioned `caption`, after OK.
    std::string RunToTheEnd(const fs::path& program, const std::string& caption) {
        const fs::path copy = StartUninstaller(program);
        const std::string window = WaitForWindow("Uninstall");
        if (copy.empty() || window.empty()) {
            ADD_FAILURE() << "the uninstall window did not appear; "
                          << (copy.empty() ? "no copy" : RunsFrom(copy) ? "the copy still runs" : "the copy ended")
                          << "; windows shown: "
                          << Capture("for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do "
                                     "xdotool getwindowname $w; done 2>/dev/null | tr '\\n' '|'");
            return {};
        }
        Press(window, "alt+y");
        const std::string box = WaitForOtherWindow(caption, window);
        if (box.empty()) {
            // Whether the run is still at work or ended without its box tells a slow run from a lost one.
            ADD_FAILURE() << "no \"" << caption << "\" box; "
                          << (RunsFrom(copy) ? "the copy still runs" : "the copy ended without one");
            return {};
        }
        const std::string text = AcknowledgeMessage(box);
        EXPECT_TRUE(WaitUntil([&] { return !RunsFrom(copy); })) << "the copy did not end";
        return text;
    }

    void ExpectListedForBootRemoval(const fs::path& copy) {
        const std::string list = TmpfilesFile();
        EXPECT_NE(ReadTextFile(list).find(copy.string()), std::string::npos) << list;
        EXPECT_EQ(RunCommand("systemd-tmpfiles --boot --remove " + list), 0);
        EXPECT_FALSE(fs::exists(copy));
        EXPECT_FALSE(fs::exists(copy.parent_path())) << "the copy's folder goes with it";
    }

    // scripts/install.sh into `prefix`, from the build folder that holds the programs (unless
    // PAV_BUILD_DIR names another).
    bool Install() {
        const std::string build = EnvironmentValue("PAV_BUILD_DIR").empty()
                                      ? fs::path(bin).parent_path().string()
                                      : EnvironmentValue("PAV_BUILD_DIR");
        const std::string install = EnvironmentValue("PAV_SOURCE_DIR") +
                                    "/scripts/install.sh --no-build --build-dir " + build + " " +
                                    prefix.string();
        return RunCommand(install + " > " + (sandbox / "install.log") + " 2>&1") == 0;
    }

    bool EntryExists(const std::string& key) {
        return RunCommand(reg + " query \"" + key + "\" > /dev/null 2>&1") == 0;
    }

    // Both hives as `reg export` writes them.
    std::string Registry() {
        std::string hives;
        for (const char* hive : {"HKLM", "HKCR"}) {
            const std::string file = sandbox / (std::string(hive) + ".reg");
            EXPECT_EQ(RunCommand(reg + " export " + hive + " " + file + " /y > /dev/null"), 0);
            hives += ReadTextFile(file);
        }
        return hives;
    }

    TestDisplay display;
    TestAccessibilityBus accessibility;
    ScratchFolder sandbox;
    std::string bin = EnvironmentValue("PAV_BIN_DIR");
    std::string reg = bin + "/reg";
    fs::path home = sandbox.path() / "home";
    fs::path prefix = home / "prefix";
    fs::path uninstaller = prefix / "lib/quintor/quintor-uninstall";
};

// The shipped uninstaller carries no description: its copy says so and ends.
TEST_F(SandboxTest, ShippedUninstallerRejectsTheMissingDescription) {
    const fs::path copy = StartUninstaller(bin + "/pavauninstall");
    ASSERT_FALSE(copy.empty());
    const std::string error = WaitForWindow("Error");
    ASSERT_FALSE(error.empty()) << "no rejection message";
    EXPECT_EQ(FindWindow("Uninstall"), "") << "the window is never shown after a rejection";
    EXPECT_NE(AcknowledgeMessage(error).find("\nCannot extract Uninstall information!\n"), std::string::npos);
    ASSERT_TRUE(WaitUntil([&] { return !RunsFrom(copy); })) << "the copy did not end";
    ExpectListedForBootRemoval(copy);
}

// No temporary copy can be made, in the temporary folder nor in the runtime folder: the user is
// told, and the exit code says so.
TEST_F(SandboxTest, RelocationThatCannotMakeItsCopyIsReported) {
    ::setenv("TMPDIR", (sandbox / "missing").c_str(), 1);
    fs::permissions(sandbox / "runtime", fs::perms::all);
    const std::string status = sandbox / "status";
    ASSERT_EQ(RunCommand("(" + bin + "/pavauninstall; echo $? > " + status + ") > /dev/null 2>&1 &"), 0);
    const std::string message = WaitForWindow("Uninstall");
    ASSERT_FALSE(message.empty()) << "no message about the failed relocation";
    Press(message, "Return");
    ASSERT_TRUE(WaitUntil([&] { return !ReadTextFile(status).empty(); }));
    EXPECT_EQ(ReadTextFile(status), "1\n");
}

class EndToEndTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(Install()) << Capture("cat " + (sandbox / "install.log"));
        ASSERT_TRUE(fs::exists(uninstaller));
        ASSERT_TRUE(EntryExists(ProgramKey));
        ASSERT_TRUE(EntryExists(UninstallKey));
        installed = FilesUnder(prefix);
    }

    std::vector<fs::path> installed;
};

TEST_F(EndToEndTest, YesRemovesEverythingAndTheCopyGoesAtTheNextStart) {
    const std::vector<fs::path> before = Copies();
    EXPECT_NE(RunToTheEnd(uninstaller, "Program Removed").find("\nAccessible Quintor was removed!\n"),
              std::string::npos);
    const std::vector<fs::path> copies = Copies();
    ASSERT_EQ(copies.size(), before.size() + 1);

    for (const fs::path& file : installed) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << file;
    }
    EXPECT_FALSE(fs::exists(prefix)) << "the folders the install created are gone";
    EXPECT_FALSE(EntryExists(ProgramKey));
    EXPECT_FALSE(EntryExists(UninstallKey));
    for (const fs::path& copy : copies) {
        ExpectListedForBootRemoval(copy);
    }
}

// Copied alone into another program's folder, as an installer of any other program would ship
// it, the uninstaller starts with the system's libraries only, relocates and removes the install.
TEST_F(EndToEndTest, CopiedAloneIntoAnEmptyFolderItNeedsNoLibraryOfOurs) {
    const fs::path alone = sandbox.path() / "other-program/quintor-uninstall";
    fs::create_directories(alone.parent_path());
    fs::copy_file(uninstaller, alone);
    const fs::path copy = StartUninstaller(alone, sandbox.path().string(), "env -u LD_LIBRARY_PATH");
    ASSERT_FALSE(copy.empty());
    const std::string window = WaitForWindow("Uninstall");
    ASSERT_FALSE(window.empty()) << "the copy did not start";
    const pid_t pid = ProcessRunning(copy);
    ASSERT_GT(pid, 0);
    const std::string maps = ReadTextFile("/proc/" + std::to_string(pid) + "/maps");
    ASSERT_FALSE(maps.empty());
    EXPECT_EQ(maps.find(prefix.string()), std::string::npos) << maps;
    EXPECT_EQ(maps.find(bin + "/"), std::string::npos) << maps;
    EXPECT_EQ(maps.find("libpav"), std::string::npos) << maps;
    EXPECT_EQ(ReadTextFile("/proc/" + std::to_string(pid) + "/environ").find("LD_LIBRARY_PATH"),
              std::string::npos);

    Press(window, "alt+y");
    const std::string removed = WaitForWindow("Program Removed");
    ASSERT_FALSE(removed.empty()) << "no success message";
    Press(removed, "Return");
    ASSERT_TRUE(WaitUntil([&] { return !RunsFrom(copy); })) << "the copy did not end";
    EXPECT_FALSE(fs::exists(prefix));
    EXPECT_FALSE(EntryExists(ProgramKey));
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

// A machine's registry as the install meets it: the keys every system has, the installer
// family's key, and another program's entries, which must come through untouched. The parents
// of the two uninstall entries and of component registrations stay when emptied (only the
// program's own keys are removed), so on a registry without them a round trip could not be exact.
void SeedMachineRegistry(const std::string& reg) {
    for (const char* key : {"HKLM\\Software\\Classes\\CLSID", "HKLM\\Software\\Classes\\Interface",
                            "HKLM\\Software\\Classes\\TypeLib",
                            "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other Program",
                            "HKLM\\Software\\Quendrix Install\\Installed Programs\\Other Program"}) {
        ASSERT_EQ(RunCommand(reg + " add \"" + std::string(key) + "\" /f > /dev/null"), 0) << key;
    }
    ASSERT_EQ(RunCommand(reg + " add \"HKCR\\.txt\" /ve /d txtfile /f > /dev/null"), 0);
}

// What the prefix holds before the install.
enum class PrefixBefore { Missing, Empty, UsersOwnFiles };

struct RoundTrip {
    const char* name;
    PrefixBefore prefix;
    int installs;
};

void PrintTo(const RoundTrip& c, std::ostream* out) {
    *out << c.name;
}

class RoundTripTest : public SandboxTest, public ::testing::WithParamInterface<RoundTrip> {};

// Install, then the installed uninstaller: the registry and every byte around the prefix are as
// they were before.
TEST_P(RoundTripTest, UninstallLeavesRegistryAndPrefixAsTheyWere) {
    SeedMachineRegistry(reg);
    fs::create_directories(home);
    WriteFileInto(home, "neighbour.txt", "beside the prefix");
    if (GetParam().prefix != PrefixBefore::Missing) {
        fs::create_directories(prefix);
    }
    if (GetParam().prefix == PrefixBefore::UsersOwnFiles) {
        WriteFileInto(prefix, "notes.txt", "mine");
        WriteFileInto(prefix, "lib/libother.so", "another program's library");
        WriteFileInto(prefix, "share/applications/other.desktop", "[Desktop Entry]");
        fs::create_directories(prefix / "share/empty-of-mine");
    }
    const std::string registryBefore = Registry();
    const std::string listingBefore = Listing(home);

    for (int i = 0; i < GetParam().installs; ++i) {
        ASSERT_TRUE(Install()) << Capture("cat " + (sandbox / "install.log"));
    }
    ASSERT_NE(Registry(), registryBefore);
    EXPECT_NE(RunToTheEnd(uninstaller, "Program Removed").find("\nAccessible Quintor was removed!\n"),
              std::string::npos);

    EXPECT_EQ(Registry(), registryBefore);
    EXPECT_EQ(Listing(home), listingBefore);
}

INSTANTIATE_TEST_SUITE_P(Prefixes, RoundTripTest,
                         ::testing::Values(RoundTrip{"MissingPrefix", PrefixBefore::Missing, 1},
                                           RoundTrip{"EmptyPrefix", PrefixBefore::Empty, 1},
                                           RoundTrip{"PrefixWithUsersFiles", PrefixBefore::UsersOwnFiles, 1},
                                           RoundTrip{"InstalledTwice", PrefixBefore::Missing, 2},
                                           RoundTrip{"InstalledTwiceOverUsersFiles",
                                                     PrefixBefore::UsersOwnFiles, 2}),
                         [](const auto& param) { return std::string(param.param.name); });

// A running program holds one of the installed libraries: the run waits, keeps that file, the
// uninstaller and the registry entries, and says so; once the program has ended, the same
// uninstaller removes everything.
TEST_F(EndToEndTest, FileInUseKeepsTheInstallUntilTheProgramEnds) {
    const std::string held = (prefix / "lib/quintor/libpavsys.so").string();
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::execl("/bin/sh", "sh", "-c", ("exec sleep 600 < '" + held + "'").c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_TRUE(WaitUntil([&] {
        return fs::exists("/proc/" + std::to_string(holder) + "/fd/0") &&
               fs::read_symlink("/proc/" + std::to_string(holder) + "/fd/0") == held;
    }));

    const std::string text = RunToTheEnd(uninstaller, "Uninstall");
    EXPECT_NE(
        text.find("\nNot all files were removed! Make sure the program you are trying to remove (or any of "
                  "its files) is not currently open, and then try to uninstall the program again.\n"),
        std::string::npos)
        << text;
    EXPECT_TRUE(fs::exists(held));
    EXPECT_TRUE(fs::exists(uninstaller));
    EXPECT_TRUE(EntryExists(ProgramKey));
    EXPECT_TRUE(EntryExists(UninstallKey));

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_NE(RunToTheEnd(uninstaller, "Program Removed").find("\nAccessible Quintor was removed!\n"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(prefix));
    EXPECT_FALSE(EntryExists(ProgramKey));
    EXPECT_FALSE(EntryExists(UninstallKey));
}

// Descriptions that once reached the user's own files, appended to the shipped uninstaller and
// started from the user's folder: each is rejected like a missing one, and not a byte changes.
struct BadCase {
    const char* name;
    std::string text;  // with "U" for the user's folder
    std::string size;  // "N" for the right size, else the field's digits
};

const BadCase BadCases[] = {
    {"RelativeEntries", "Prog\r\n\r\n\r\ndocs/report.txt\r\nsettings.ini\r\n", "N"},
    {"SizeZero", "Prog\r\nU/install\r\nU/install\r\nU/docs/report.txt\r\n", "0"},
    {"SizeInsideTheExecutable", "Prog\r\nU/install\r\nU/install\r\nU/docs/report.txt\r\n", "HALF"},
    {"DotDot", "Prog\r\nU/install\r\nU/install\r\nU/install/../outside/sub/x.txt\r\n", "N"},
    {"EmptyComponent", "Prog\r\nU/install\r\nU/install\r\nU//docs/report.txt\r\n", "N"},
    {"RootBase", "Prog\r\n/\r\n/\r\nU/empty/none\r\n", "N"},
    {"ControlBytes", "Pro\x01g\r\nU/install\r\nU/install\r\nU/settings.ini\r\n", "N"},
};

void PrintTo(const BadCase& c, std::ostream* out) {
    *out << c.name;
}

class BadDescriptionTest : public SandboxTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadDescriptionTest, IsRejectedAndTheUsersFilesStayAsTheyWere) {
    const fs::path user = sandbox.path() / "user";
    WriteFileInto(user, "docs/report.txt", "my report");
    WriteFileInto(user, "settings.ini", "[mine]");
    WriteFileInto(user, "outside/sub/x.txt", "mine too");
    WriteFileInto(user, "install/program", "installed");
    fs::create_directories(user / "empty");
    const std::string before = Listing(user);

    const std::string executable = ReadTextFile(bin + "/pavauninstall");
    std::string text = GetParam().text;
    for (std::string::size_type at = 0; (at = text.find("U/", at)) != std::string::npos;
         at += user.string().size()) {
        text.replace(at, 1, user.string());
    }
    const std::string size = GetParam().size == "N"      ? std::to_string(executable.size())
                             : GetParam().size == "HALF" ? std::to_string(executable.size() / 2)
                                                         : GetParam().size;
    const fs::path program = sandbox.path() / "case/bad-uninstall";
    WriteFileInto(program.parent_path(), program.filename().string(),
                  executable + text + "ZOVEVAZARADOREVEDO" + size + std::string(14 - size.size(), ' '));
    fs::permissions(program, fs::perms::owner_all);

    const fs::path copy = StartUninstaller(program, user.string());
    ASSERT_FALSE(copy.empty());
    const std::string error = WaitForWindow("Error");
    ASSERT_FALSE(error.empty()) << "the description was not rejected";
    EXPECT_EQ(FindWindow("Uninstall"), "");
    EXPECT_NE(AcknowledgeMessage(error).find("\nCannot extract Uninstall information!\n"), std::string::npos);
    ASSERT_TRUE(WaitUntil([&] { return !RunsFrom(copy); })) << "the copy did not end";
    EXPECT_EQ(Listing(user), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadDescriptionTest, ::testing::ValuesIn(BadCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
