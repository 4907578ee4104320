// Where the game finds its sounds: in the installation's data folder, or beside the program in
// the build, never from the current folder.
#include "sounds/SoundFolder.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(SoundFolder, TheInstallationsDataFolderWinsThenTheFolderBesideTheProgram) {
    const struct {
        const char* what;
        std::vector<std::string> folders;  // made under the scratch folder
        std::string programFolder;
        std::string found;
    } cases[] = {
        {"installed", {"usr/lib/quintor", "usr/share/quintor/sounds"}, "usr/lib/quintor", "usr/share/quintor/sounds"},
        {"in the build", {"build/bin/sounds"}, "build/bin", "build/bin/sounds"},
        {"both", {"opt/lib/quintor/sounds", "opt/share/quintor/sounds"}, "opt/lib/quintor", "opt/share/quintor/sounds"},
        {"a data folder of another layout", {"x/lib/other", "x/share/quintor/sounds"}, "x/lib/other", ""},
        {"none", {"bare/lib/quintor"}, "bare/lib/quintor", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        for (const std::string& folder : c.folders) {
            std::filesystem::create_directories(scratch.path() / folder);
        }
        EXPECT_EQ(SoundFolderFor(scratch / c.programFolder), c.found.empty() ? "" : scratch / c.found);
    }
}

TEST(SoundFolder, ARelativeOrUnknownProgramFolderFindsNothing) {
    ScratchFolder scratch;
    std::filesystem::create_directories(scratch.path() / "here/sounds");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(scratch.path());
    EXPECT_EQ(SoundFolderFor("here"), "");
    EXPECT_EQ(SoundFolderFor(""), "");
    std::filesystem::current_path(before);
}

TEST(SoundFolder, TheBuildMakesEveryEventsWaveFileBesideThePrograms) {
    const std::string folder = InstalledSoundFolder();
    ASSERT_NE(folder, "");
    for (const char* name : {"roll.wav", "score.wav", "refusal.wav", "quintor.wav", "game-over.wav"}) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadTextFile(folder + "/" + name);
        ASSERT_GT(bytes.size(), 44u);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    }
}

}  // namespace
