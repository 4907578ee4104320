#include "uninstall/RemovalEngine.h"

#include "RegistryFixture.h"
#include "TestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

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

    TestFolder tree;
    std::string programName = "Prog";
    std::string first = tree / "outer/prog";   // without trailing separator
    std::string second = tree / "data/";       // with one
    RecordingWindow window;
    int waits = 0;
};

TEST_F(RemovalEngineTest, RemovesFilesEmptiedFoldersAndBothEntries) {
    const std::vector<std::string> files = {
        tree.Write("outer/prog/lib/sub/b.so"), tree.Write("outer/prog/lib/a.so"),
        tree.Write("outer/prog/bin/c"),        tree.Write("data/d.hlp"),
        tree.Write("elsewhere/e"),             tree.Write("outer/prog/uninstall")};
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
    EXPECT_EQ(window.events, (Events{std::string("removing: ") + RemovingText, "hide label", Removed, "close"}));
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
    EXPECT_EQ(window.events, (Events{std::string("removing: ") + RemovingText, "hide label", NotRemoved, "close"}));
}

TEST_F(RemovalEngineTest, LaterUndeletableFilesGetOneRetryEachAndTheLastEntryIsKept) {
    fs::create_directories(tree / "outer/prog/locked1");
    fs::create_directories(tree / "outer/prog/locked2");
    const std::string matched = tree.Write("outer/prog/lib/a.so");
    const std::string last = tree.Write("outer/prog/uninstall");
    EXPECT_EQ(Run({tree / "outer/prog/locked1", tree / "outer/prog/locked2", tree / "outer/prog/lib/*.so", last}),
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

}  // namespace
