// Every Qt program of ours, started with a real plugin planted in each plugin folder name of its
// temporary folder, its working folder, its own folder, a relative and an absolute
// QT_PLUGIN_PATH entry: Qt looks in none of them and loads nothing from them, as root or as
// another user. A plain Qt program in the same place loads the plugin, so the plant is real.
#include "testsupport/ProgramRun.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QLibraryInfo>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr uid_t Nobody = 65534;

const char* const PluginFolderNames[] = {"platforms",     "platformthemes",          "styles",
                                         "imageformats", "platforminputcontexts", "iconengines",
                                         "generic",       "accessible",              "xcbglintegrations"};

struct ProgramCase {
    const char* program;     // in $PAV_BIN_DIR, or the probes' folder for the plain program
    const char* copiedAs;    // its name in the planted folder
    int processes;           // Qt programs it makes: the uninstaller hands over to a copy
    bool loadsPlanted;       // the plain Qt program, which limits nothing
};

// Plants the marking style plugin in every plugin folder name under `folder`.
// The folders Qt's plugin loader says it looks in, in its debug output: each quoted after
// "checking directory path". (No std::regex: GCC 12 warns inside it in the sanitized build.)
std::vector<std::string> CheckedFolders(const std::string& errors) {
    constexpr std::string_view Marker = "checking directory path \"";
    std::vector<std::string> folders;
    for (std::size_t at = errors.find(Marker); at != std::string::npos; at = errors.find(Marker, at)) {
        at += Marker.size();
        const std::size_t end = errors.find('"', at);
        if (end == std::string::npos) {
            break;
        }
        folders.push_back(errors.substr(at, end - at));
        at = end;
    }
    return folders;
}

void Plant(const fs::path& folder) {
    const fs::path plugin = fs::path(std::getenv("PAV_QTSTART_PROBES")) / "libpavqtstart_marking_style.so";
    for (const char* name : PluginFolderNames) {
        fs::create_directories(folder / name);
        fs::copy_file(plugin, folder / name / plugin.filename());
    }
}

std::string QtPluginFolder() {
    return QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath)).canonicalPath().toStdString();
}

class PluginFoldersTest : public ::testing::TestWithParam<std::tuple<ProgramCase, uid_t>> {
protected:
    void SetUp() override {
        const auto& [program, uid] = GetParam();
        for (const char* folder : {"tmp", "work", "work/rel", "absolute", "program", "home", "runtime", "marks"}) {
            fs::create_directories(root.path() / folder);
        }
        for (const char* folder : {"tmp", "work", "work/rel", "absolute", "program"}) {
            Plant(root.path() / folder);
        }
        const fs::path from = std::string(program.loadsPlanted ? std::getenv("PAV_QTSTART_PROBES")
                                                               : std::getenv("PAV_BIN_DIR")) +
                              "/" + program.program;
        copy = root.path() / "program" / program.copiedAs;
        fs::copy_file(from, copy);
        // What the other user must own for itself: nothing of it is writable by anybody else.
        for (const char* folder : {"tmp", "home", "runtime", "marks"}) {
            ASSERT_EQ(::chown((root.path() / folder).c_str(), uid, uid), 0);
            fs::permissions(root.path() / folder, fs::perms::owner_all);
        }
        fs::permissions(root.path() / "marks", fs::perms::all);  // for a plugin loaded as anyone
        fs::permissions(root.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                                         fs::perms::group_read | fs::perms::others_read);
    }

    // Starts the program as `uid` in the planted working folder, its error output in a file, and
    // waits until each of its Qt programs has settled its style (the planted plugin's key) or
    // ended; then ends what still runs.
    std::string Run(const ProgramCase& program, uid_t uid, const std::vector<std::string>& args) {
        const std::string errors = root / "errors";
        const pid_t child = ::fork();
        if (child == 0) {
            ::setpgid(0, 0);
            const int out = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::setenv("QT_PLUGIN_PATH", ("rel::" + (root / "absolute")).c_str(), 1);
            ::setenv("QT_QPA_PLATFORM_PLUGIN_PATH", (root / "absolute/platforms").c_str(), 1);
            ::setenv("QT_STYLE_OVERRIDE", "pavprobe", 1);
            ::setenv("QT_DEBUG_PLUGINS", "1", 1);
            ::setenv("PAV_PLUGIN_MARK", (root / "marks").c_str(), 1);
            ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
            ::setenv("HOME", (root / "home").c_str(), 1);
            ::setenv("PAV_REGISTRY", (root / "home/registry").c_str(), 1);
            ::setenv("PAV_WINDOWS_DIR", (root / "home/windows").c_str(), 1);
            ::setenv("PAV_TMPFILES_DIR", (root / "home/tmpfiles.d").c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
            ::setenv("LD_LIBRARY_PATH", std::getenv("PAV_BIN_DIR"), 1);
            if (::chdir((root / "work").c_str()) != 0 || (uid != 0 && (::setgid(uid) != 0 || ::setuid(uid) != 0))) {
                ::_exit(125);
            }
            std::vector<char*> argv{const_cast<char*>(copy.c_str())};
            for (const std::string& arg : args) {
                argv.push_back(const_cast<char*>(arg.c_str()));
            }
            argv.push_back(nullptr);
            ::execv(copy.c_str(), argv.data());
            ::_exit(127);
        }
        const auto settled = [&] {
            const std::string text = ReadTextFile(errors);
            std::size_t count = 0;
            for (std::size_t at = 0; (at = text.find("style override 'pavprobe'", at)) != std::string::npos; ++at) {
                ++count;
            }
            return count >= static_cast<std::size_t>(program.processes);
        };
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = 0;
        bool exited = false;
        while (std::chrono::steady_clock::now() < end && !settled()) {
            if (!exited && ::waitpid(child, &status, WNOHANG) == child) {
                exited = true;
                if (program.processes == 1) {
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(-child, SIGKILL);  // the group: the uninstaller's copy too
        EndCopies();
        if (!exited) {
            ::waitpid(child, &status, 0);
        }
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        return ReadTextFile(errors);
    }

    // A relocated copy that left the group still runs from the private temporary folder.
    void EndCopies() {
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::error_code error;
            const fs::path exe = fs::read_symlink(entry.path() / "exe", error);
            if (!error && exe.string().starts_with((root / "tmp") + "/")) {
                ::kill(std::stoi(entry.path().filename().string()), SIGKILL);
            }
        }
    }

    ScratchFolder root;
    fs::path copy;
    int exitCode = 0;  // the started program's, or minus the signal that ended it
};

TEST_P(PluginFoldersTest, LooksInQtsOwnPluginFolderOnly) {
    const auto& [program, uid] = GetParam();
    std::vector<std::string> args;
    if (std::string(program.program) == "helpview") {
        args = {root / "missing.html"};
    } else if (std::string(program.program) == "testcon") {
        args = {"--screenshot", root / "marks/shot.png"};
    }
    const std::string errors = Run(program, uid, args);

    const std::vector<std::string> folders = CheckedFolders(errors);
    ASSERT_FALSE(folders.empty()) << "Qt looked for no plugin at all (exit " << exitCode << "):\n" << errors;
    const std::string own = QtPluginFolder() + "/";
    std::vector<std::string> elsewhere;
    for (const std::string& folder : folders) {
        if (!folder.starts_with(own)) {
            elsewhere.push_back(folder);
        }
    }
    const bool loaded = fs::exists(root / ("marks/loaded-by-" + std::to_string(uid)));
    if (program.loadsPlanted) {
        EXPECT_FALSE(elsewhere.empty()) << errors;
        EXPECT_TRUE(loaded) << "the planted plugin is no plugin Qt loads:\n" << errors;
    } else {
        EXPECT_TRUE(elsewhere.empty()) << "looked in " << elsewhere.front() << "\n" << errors;
        EXPECT_FALSE(loaded) << errors;
    }
}

const ProgramCase Programs[] = {
    {"pavqtstart_plain_application", "plain", 1, true},
    {"pavauninstall", "quintor-uninstall", 2, false},
    {"quintor", "quintor", 1, false},
    {"helpview", "helpview", 1, false},
    {"testcon", "testcon", 1, false},
};

INSTANTIATE_TEST_SUITE_P(Programs, PluginFoldersTest,
                         ::testing::Combine(::testing::ValuesIn(Programs), ::testing::Values(uid_t{0}, Nobody)),
                         [](const auto& param) {
                             std::string name = std::get<0>(param.param).copiedAs;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name + (std::get<1>(param.param) == 0 ? "_AsRoot" : "_AsAnotherUser");
                         });

}  // namespace
