#include "uninstall/RemovalEngine.h"

#include "ProgramEntries.h"
#include "sys/Module.h"
#include "testsupport/Sandbox.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Events = std::vector<std::string>;

class RecordingWindow : public RemovalWindow {
public:
    Events events;
    void ShowRemovingState(const std::string& text) override { events.push_back("removing: " + text); }
    void HideLabel() override { events.push_back("hide label"); }
    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override {
        events.push_back(caption + (icon == MessageIcon::Exclamation ? " (!): " : ": ") + text);
    }
    void CloseWindow() override { events.push_back("close"); }
};

const std::string Removed = "Program Removed: Prog was removed!";
const std::string NotRemoved = std::string("Uninstall (!): ") + NotAllRemovedText;

class RemovalEngineTest : public ::testing::Test {
protected:
    void SetUp() override { CreateProgramEntries("Prog"); }
    void TearDown() override { DeleteProgramEntries("Prog"); }

    // Runs over `files` with the base folders given; counts the waits, calling `onWait` in each.
    RemovalOutcome Run(std::vector<std::string> files, std::function<void(int)> onWait = {}) {
        std::vector<std::string> lines = {programName, first, second};
        lines.insert(lines.end(), files.begin(), files.end());
        RemovalEngine engine(window, [&](DWORD ms) {
            EXPECT_EQ(ms, 100u);
            ++waits;
            if (onWait) {
                onWait(waits);
            }
        });
        return engine.Run({lines, programName, first, second});
    }

    bool EntriesKept() const {
        return KeyExists(InstalledProgramsKey + "\\Prog") && KeyExists(UninstallKey + "\\Prog");
    }
    bool NeighboursKept() const {
        return KeyExists(InstalledProgramsKey + "\\Neighbour") && KeyExists(UninstallKey + "\\Neighbour");
    }

    ScratchFolder tree;
    std::string programName = "Prog";
    std::string first = tree / "outer/prog";  // without trailing separator
    std::string second = tree / "data/";      // with one
    RecordingWindow window;
    int waits = 0;
};

TEST_F(RemovalEngineTest, RemovesFilesEmptiedFoldersAndBothEntries) {
    const std::vector<std::string> files = {tree.Write("outer/prog/lib/sub/b.so"),
                                            tree.Write("outer/prog/lib/a.so"),
                                            tree.Write("outer/prog/bin/c"),
                                            tree.Write("data/d.hlp"),
                                            tree.Write("elsewhere/e"),
                                            tree.Write("outer/prog/uninstall")};
    tree.Write("outer/prog/keep/user-file");

    EXPECT_EQ(Run(files), RemovalOutcome::Removed);

    for (const std::string& file : files) {
        EXPECT_FALSE(fs::exists(file)) << file;
    }
    EXPECT_FALSE(fs::exists(tree / "outer/prog/lib"));
    EXPECT_FALSE(fs::exists(tree / "outer/prog/bin"));
    EXPECT_FALSE(fs::exists(tree / "data")) << "the base folder itself is the last one tried";
    EXPECT_TRUE(fs::exists(tree / "outer/prog/keep/user-file")) << "a folder that holds anything stays";
    EXPECT_TRUE(fs::exists(tree / "elsewhere")) << "a file outside both bases removes no folder";
    EXPECT_FALSE(EntriesKept());
    EXPECT_FALSE(KeyExists(InstalledProgramsKey + "\\Prog"));
    EXPECT_FALSE(KeyExists(UninstallKey + "\\Prog"));
    EXPECT_TRUE(NeighboursKept());
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(window.events,
              (Events{std::string("removing: ") + RemovingText, "hide label", Removed, "close"}));
    EXPECT_EQ(first, tree / "outer/prog/") << "the field keeps the added separator";
    EXPECT_EQ(second, tree / "data/");
}

TEST_F(RemovalEngineTest, BaseFoldersMatchInAnyLetterCase) {
    first = fs::path(tree / "outer").string() + "/PROG";
    second = tree / "DATA";
    const std::vector<std::string> files = {tree.Write("outer/prog/Lib/a.so"), tree.Write("data/x/d")};
    EXPECT_EQ(Run(files), RemovalOutcome::Removed);
    EXPECT_FALSE(fs::exists(tree / "outer/prog"));
    EXPECT_FALSE(fs::exists(tree / "data"));
    EXPECT_TRUE(fs::exists(tree / "outer")) << "nothing above a base folder is removed";
}

// With "/" as the separator an empty base line would become the root, above every entry.
TEST_F(RemovalEngineTest, EmptyBaseLineNamesNoFolder) {
    first = "";
    const std::vector<std::string> files = {tree.Write("elsewhere/sub/e"), tree.Write("data/x/d")};
    EXPECT_EQ(Run(files), RemovalOutcome::Removed);
    EXPECT_TRUE(fs::is_directory(tree / "elsewhere/sub"));
    EXPECT_FALSE(fs::exists(tree / "data"));
    EXPECT_EQ(first, "/");
}

TEST_F(RemovalEngineTest, ThreeLinesOnlyStillRemovesTheEntries) {
    fs::create_directories(second);
    EXPECT_EQ(Run({}), RemovalOutcome::Removed);
    EXPECT_FALSE(EntriesKept());
    EXPECT_TRUE(fs::is_directory(tree / "data")) << "the rename check puts the folder back";
    EXPECT_FALSE(fs::exists(tree / "data_2"));
    EXPECT_EQ(window.events.at(2), Removed);
}

TEST_F(RemovalEngineTest, EmptyEntryCountsAsRemoved) {
    EXPECT_EQ(Run({"", "   ", tree.Write("outer/prog/u")}), RemovalOutcome::Removed);
    EXPECT_EQ(waits, 0);
}

// A folder listed as a file can never be deleted by the file pass: it stands for a locked file.
TEST_F(RemovalEngineTest, UndeletableOnlyFileUsesTheWholeBudgetAndKeepsTheEntries) {
    fs::create_directories(tree / "outer/prog/locked");
    EXPECT_EQ(Run({tree / "outer/prog/locked"}), RemovalOutcome::NotAllRemoved);
    EXPECT_EQ(waits, 40);
    EXPECT_TRUE(EntriesKept());
    EXPECT_EQ(window.events,
              (Events{std::string("removing: ") + RemovingText, "hide label", NotRemoved, "close"}));
}

TEST_F(RemovalEngineTest, LaterUndeletableFilesGetOneRetryEachAndTheLastEntryIsKept) {
    fs::create_directories(tree / "outer/prog/locked1");
    fs::create_directories(tree / "outer/prog/locked2");
    const std::string matched = tree.Write("outer/prog/lib/a.so");
    const std::string last = tree.Write("outer/prog/uninstall");
    EXPECT_EQ(
        Run({tree / "outer/prog/locked1", tree / "outer/prog/locked2", tree / "outer/prog/lib/*.so", last}),
        RemovalOutcome::NotAllRemoved);
    EXPECT_EQ(waits, 40 + 1 + 1);
    EXPECT_TRUE(fs::exists(matched)) << "a wildcard entry removes nothing";
    EXPECT_TRUE(fs::exists(last)) << "the last entry is not touched after a failure";
    EXPECT_TRUE(EntriesKept());
}

TEST_F(RemovalEngineTest, UndeletableLastEntryAloneFailsAfterItsRetries) {
    const std::string file = tree.Write("outer/prog/a");
    fs::create_directories(tree / "outer/prog/last");
    EXPECT_EQ(Run({file, tree / "outer/prog/last"}), RemovalOutcome::NotAllRemoved);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(waits, 40);
    EXPECT_TRUE(EntriesKept());
}

TEST_F(RemovalEngineTest, FileReleasedDuringRetriesIsRemoved) {
    const std::string locked = tree / "outer/prog/busy";
    fs::create_directories(locked);
    const auto release = [&](int wait) {
        if (wait == 3) {
            fs::remove(locked);
        }
    };
    EXPECT_EQ(Run({locked, tree.Write("outer/prog/u")}, release), RemovalOutcome::Removed);
    EXPECT_EQ(waits, 3);
    EXPECT_FALSE(EntriesKept());
}

TEST_F(RemovalEngineTest, EmptyProgramNameDeletesNoKey) {
    programName = "";
    EXPECT_EQ(Run({tree.Write("outer/prog/u")}), RemovalOutcome::Removed);
    EXPECT_TRUE(EntriesKept());
    EXPECT_TRUE(KeyExists(InstalledProgramsKey));
    EXPECT_TRUE(KeyExists(UninstallKey));
    EXPECT_EQ(window.events.at(2), "Program Removed:  was removed!");
}

// A link planted inside the install never redirects a deletion, and an entry that climbs out
// through ".." is never acted on: the files and folders outside stay, and the run says it failed.
TEST_F(RemovalEngineTest, LinksInsideTheInstallAndDotDotNeverReachOutside) {
    const std::string keep = tree.Write("outside/keep.txt", "mine");
    const std::string x = tree.Write("outside/sub/x.txt", "mine too");
    fs::create_directories(first);
    fs::create_directory_symlink(tree / "outside", tree / "outer/prog/link");
    fs::create_symlink(keep, tree / "outer/prog/file-link");
    const std::string last = tree.Write("outer/prog/uninstall");
    EXPECT_EQ(Run({tree / "outer/prog/link/keep.txt", first + "/../../outside/sub/x.txt",
                   tree / "outer/prog/file-link", tree / "outer/prog/link/sub/x.txt", last}),
              RemovalOutcome::NotAllRemoved);
    EXPECT_EQ(ReadTextFile(keep), "mine");
    EXPECT_EQ(ReadTextFile(x), "mine too");
    EXPECT_TRUE(fs::is_directory(tree / "outside/sub")) << "no folder outside is removed";
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree / "outer/prog/file-link")))
        << "a listed link loses only itself";
    EXPECT_TRUE(fs::is_symlink(tree / "outer/prog/link"));
    EXPECT_TRUE(fs::exists(last));
    EXPECT_TRUE(EntriesKept());
}

// A listed folder (ending in "/") is one the install created: removed once empty, under a base
// or not, while the folders above it outside a base stay.
TEST_F(RemovalEngineTest, ListedFoldersAreRemovedOnceEmpty) {
    const std::string launcher = tree.Write("prefix/bin/quintor");
    const std::string desktop = tree.Write("prefix/share/applications/q.desktop");
    tree.Write("prefix/share/applications/users-own.desktop");
    const std::string lib = tree.Write("outer/prog/lib/a.so");
    EXPECT_EQ(Run({launcher, desktop, lib, tree / "prefix/bin/", tree / "prefix/share/applications/",
                   tree / "outer/prog/lib/", tree.Write("outer/prog/uninstall")}),
              RemovalOutcome::Removed);
    EXPECT_FALSE(fs::exists(tree / "prefix/bin"));
    EXPECT_TRUE(fs::exists(tree / "prefix/share/applications/users-own.desktop"))
        << "a folder holding anything stays";
    EXPECT_TRUE(fs::is_directory(tree / "prefix")) << "no folder above a listed one outside a base";
    EXPECT_FALSE(fs::exists(tree / "outer/prog"));
    EXPECT_EQ(waits, 0) << "a listed folder is no file the file pass waits for";
}

// A self-registering module takes its registration with it when its file goes, and keeps it
// while it stays; a file that merely has a module's name is deleted without being loaded.
TEST_F(RemovalEngineTest, SelfRegisteredModuleIsUnregisteredOnceItsFileIsGone) {
    const char* bin = std::getenv("PAV_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    const std::string module = tree / "outer/prog/helpassoc.so";
    fs::create_directories(first);
    fs::copy_file(std::string(bin) + "/helpassoc.so", module);
    // As installed, the module finds the libraries it needs beside itself: which of them the
    // process has not loaded already depends on the build's flags.
    for (const auto& library : fs::directory_iterator(bin)) {
        const std::string name = library.path().filename().string();
        if (name.starts_with("libpav") && library.path().extension() == ".so") {
            fs::copy_file(library.path(), fs::path(tree / "outer/prog") / name);
        }
    }
    const std::string notAModule = tree.Write("outer/prog/notes.so", "text");
    {
        HMODULE loaded = LoadLibrary(module);
        ASSERT_NE(loaded, nullptr) << GetLastErrorText();
        ASSERT_EQ(GetProcAddressAs<HRESULT()>(loaded, "DllRegisterServer")(), 0) << "S_OK";
        FreeLibrary(loaded);
    }
    const auto registered = [] {
        RegKey key;
        return RegOpenKeyEx(HKEY_CLASSES_ROOT, "Quintor.HelpFile", 0, KEY_QUERY_VALUE, key.Out()) ==
               ERROR_SUCCESS;
    };
    ASSERT_TRUE(registered());
    fs::permissions(module, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(Run({notAModule, module}), RemovalOutcome::NotAllRemoved);
    EXPECT_TRUE(registered()) << "a module that stays keeps its registration";
    EXPECT_FALSE(fs::exists(notAModule));

    fs::permissions(module, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(Run({module}), RemovalOutcome::Removed);
    EXPECT_FALSE(fs::exists(module));
    EXPECT_FALSE(registered());
    RegKey extension;
    EXPECT_NE(RegOpenKeyEx(HKEY_CLASSES_ROOT, ".hlp", 0, KEY_QUERY_VALUE, extension.Out()), ERROR_SUCCESS);
}

// The root bounds nothing: as a base it stands for none, and no folder is removed on its account.
TEST_F(RemovalEngineTest, RootBaseRemovesNoFolder) {
    first = "/";
    second = "/";
    const std::string file = tree.Write("some/where/f");
    EXPECT_EQ(Run({file}), RemovalOutcome::Removed);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::is_directory(tree / "some/where"));
}

TEST_F(RemovalEngineTest, ReadOnlyFileStaysAndTheRunFails) {
    const std::string readOnly = tree.Write("outer/prog/read-only", "kept");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    const std::string last = tree.Write("outer/prog/uninstall");
    EXPECT_EQ(Run({readOnly, last}), RemovalOutcome::NotAllRemoved);
    EXPECT_EQ(ReadTextFile(readOnly), "kept");
    EXPECT_EQ(waits, 40);
    EXPECT_TRUE(fs::exists(last));
    EXPECT_TRUE(EntriesKept());
    EXPECT_EQ(window.events.at(2), NotRemoved);
}

// A running program's file (here: a child holding it open) is waited for within the budget and
// then kept with the entries; once the program has ended, a second run removes everything.
TEST_F(RemovalEngineTest, FileHeldOpenByAnotherProcessIsKeptUntilItEnds) {
    const std::string held = tree.Write("outer/prog/lib/held.so");
    const std::string other = tree.Write("outer/prog/lib/other.so");
    const std::string last = tree.Write("outer/prog/uninstall");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(held.c_str(), O_RDONLY);
        ::write(ready[1], "x", 1);
        ::pause();
        ::_exit(fd);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const std::vector<std::string> files = {held, other, last};

    EXPECT_EQ(Run(files), RemovalOutcome::NotAllRemoved);
    EXPECT_TRUE(fs::exists(held));
    EXPECT_FALSE(fs::exists(other));
    EXPECT_TRUE(fs::exists(last));
    EXPECT_EQ(waits, 40);
    EXPECT_TRUE(EntriesKept());
    EXPECT_EQ(window.events.at(2), NotRemoved);

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    window.events.clear();
    waits = 0;
    first = tree / "outer/prog";
    EXPECT_EQ(Run(files), RemovalOutcome::Removed);
    EXPECT_FALSE(fs::exists(tree / "outer/prog"));
    EXPECT_FALSE(EntriesKept());
    EXPECT_EQ(window.events.at(2), Removed);
}

// Another process keeps making and removing a folder of the second base's name while the
// rename check runs: the user's folder always ends up under its own name, never as "..._2".
TEST_F(RemovalEngineTest, RenameCheckNeverLeavesTheFolderRenamed) {
    const std::string base = tree / "shared/data";
    const std::string mark = tree.Write("shared/data/user-file", "mine");
    std::atomic<bool> stop{false};
    std::thread racer([&] {
        while (!stop) {
            if (::mkdir(base.c_str(), 0755) == 0) {
                ::rmdir(base.c_str());
            }
        }
    });
    for (int round = 0; round < 200; ++round) {
        second = base;
        window.events.clear();
        RemovalEngine engine(window,
                             [](DWORD) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
        std::vector<std::string> lines = {programName, first, second};
        const RemovalOutcome outcome = engine.Run({lines, programName, first, second});
        if (outcome != RemovalOutcome::Removed) {
            ADD_FAILURE() << "round " << round << ": " << window.events.at(2);
            break;
        }
        if (ReadTextFile(mark) != "mine" || fs::exists(base + "_2")) {
            ADD_FAILURE() << "round " << round << ": the folder was left renamed";
            break;
        }
        CreateProgramEntries("Prog");
    }
    stop = true;
    racer.join();
}

// Another process takes the folder's name for good while the folder is renamed: the run tells
// the user where the folder is instead of reporting success. Which round the other process wins
// is up to the scheduler, so the rounds go on until it has.
TEST_F(RemovalEngineTest, FolderThatCannotBeRenamedBackIsReported) {
    const std::string base = tree / "shared/data";
    const std::string mark = tree.Write("shared/data/user-file", "mine");
    std::atomic<bool> stop{false};
    std::thread squatter([&] {
        while (!stop && ::mkdir(base.c_str(), 0755) != 0) {
        }
    });
    RemovalOutcome outcome = RemovalOutcome::Removed;
    for (int round = 0; round < 2000 && outcome == RemovalOutcome::Removed; ++round) {
        second = base;
        window.events.clear();
        RemovalEngine engine(window, [](DWORD) {});
        std::vector<std::string> lines = {programName, first, second};
        outcome = engine.Run({lines, programName, first, second});
        CreateProgramEntries("Prog");
    }
    stop = true;
    squatter.join();
    if (outcome == RemovalOutcome::Removed) {
        GTEST_SKIP() << "the other process never took the name in time";
    }
    EXPECT_EQ(outcome, RemovalOutcome::FolderLeftRenamed);
    EXPECT_EQ(window.events.at(2),
              "Uninstall (!): The folder " + base + " was renamed to " + base +
                  "_2 and cannot be renamed back, because something else now has its name. "
                  "Rename " +
                  base + "_2 back to " + base + " yourself.");
    EXPECT_EQ(window.events.size(), 4u) << "no success message after it";
    EXPECT_EQ(ReadTextFile(base + "_2/user-file"), "mine");
}

}  // namespace
