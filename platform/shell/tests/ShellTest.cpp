#include "registry/Registry.h"
#include "shell/Shell.h"
#include "sys/Errors.h"
#include "testsupport/Sandbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using Arguments = std::vector<std::string>;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { dir = SandboxFolder(); }

    static void Associate(const std::string& extension, const std::string& fileClass,
                          const std::string& command, const std::string& verb = "open") {
        // Two keys form one association: the default value of ".pavdoc" names the class
        // "Pav.Document", and the default value of "Pav.Document\shell\open\command" holds the
        // command template. A failed ASSERT leaves only this helper, so the calling test still
        // runs on.
        RegKey key;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, extension, KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS);
        ASSERT_EQ(RegSetString(key.get(), "", fileClass), ERROR_SUCCESS);
        RegKey commandKey;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, fileClass + "\\shell\\" + verb + "\\command",
                                 KEY_ALL_ACCESS, commandKey.out()),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetString(commandKey.get(), "", command), ERROR_SUCCESS);
    }

    // The mode is set with chmod after writing, so the umask cannot change it. Execute permission
    // matters here: 0755 makes a file a program to start, 0644 a document to open.
    std::string file(const std::string& name, const std::string& text = "x", mode_t mode = 0644) const {
        const std::string path = WriteFileInto(dir, name, text);
        ::chmod(path.c_str(), mode);
        return path;
    }

    // A program that writes its parent's id and then its arguments, one a line, into `out`.
    std::string recorder(const std::string& out) const {
        // The script writes to a ".part" file and renames it when complete, so a reader polling
        // for `out` never sees half the lines. The path sits inside single quotes in the script
        // and so must not contain one.
        return file("recorder",
                    "#!/bin/sh\n{ echo \"$PPID\"; for a in \"$@\"; do echo \"$a\"; done; } > '" + out +
                        ".part'\nmv '" + out + ".part' '" + out + "'\n",
                    0755);
    }

    std::string dir;
};

// A name that a shell would split, unquote, run or expand.
const std::string Awkward = "my file \"quoted\" ; $(touch pwned) `id` & *.pavdoc";

TEST_F(ShellTest, TheAssociationBuildsAnArgumentVectorWithTheFileAsOneArgument) {
    Associate(".pavdoc", "Pav.Document", "\"/opt/pav viewer/view\" --open \"%1\" --title=%1");
    const std::string document = file(Awkward);
    // The file name replaces %1 after the template is split, both as a whole argument and inside
    // "--title=". Its own quotes and spaces therefore split nothing, while the extra parameters
    // are split by their quotes: "two words" arrives as one argument.
    EXPECT_EQ(ShellOpenCommand(document, "--page 3 \"two words\""),
              (Arguments{"/opt/pav viewer/view", "--open", document, "--title=" + document, "--page", "3",
                         "two words"}));

    // Extensions are compared without regard to case, as the registry compares names.
    const std::string upper = file("NOTES.PAVDOC");
    // Index 2 is the place of %1 in the template registered above, after the program and "--open".
    EXPECT_EQ(ShellOpenCommand(upper, "").at(2), upper);

    Associate(".pavplain", "Pav.Plain", "viewer -r");
    const std::string plain = file("a.pavplain");
    EXPECT_EQ(ShellOpenCommand(plain, ""), (Arguments{"viewer", "-r", plain}))
        << "no %1: the file is appended";
}

TEST_F(ShellTest, WithoutAnAssociationAProgramStartsAndAnythingElseGoesToTheDesktop) {
    const std::string program = file("tool", "#!/bin/sh\n", 0755);
    // With no association for the file, its execute permission decides. The text file below has
    // none, so it goes to xdg-open and its parameters are dropped.
    EXPECT_EQ(ShellOpenCommand(program, "-v \"a b\""), (Arguments{program, "-v", "a b"}));
    const std::string text = file("notes.txt");
    EXPECT_EQ(ShellOpenCommand(text, "ignored"), (Arguments{"xdg-open", text}));
}

TEST_F(ShellTest, RefusesWhatItCannotOpenWithThePlatformsErrorValues) {
    // Values up to 32 are errors and larger ones mean success, which is why the launch tests
    // compare with 32.
    EXPECT_EQ(ShellExecute(nullptr, "open", dir + "/missing.txt", "", "", SW_SHOW), SE_ERR_FNF);
    EXPECT_EQ(ShellExecute(nullptr, nullptr, "", "", "", SW_SHOW), SE_ERR_FNF);
    // The file itself exists, so the missing working folder is the only reason left for refusal.
    EXPECT_EQ(ShellExecute(nullptr, "open", file("a.txt"), "", dir + "/no-such-folder", SW_SHOW), SE_ERR_PNF);
    // The desktop fallback serves opening only; another verb without a registered command is an
    // error.
    EXPECT_EQ(ShellExecute(nullptr, "print", file("b.txt"), "", "", SW_SHOW), SE_ERR_NOASSOC);

    // The registered program exists but may not be run: the child's failed exec reaches the caller.
    const std::string refused = file("refused", "#!/bin/sh\n", 0644);
    Associate(".pavrefused", "Pav.Refused", "\"" + refused + "\" \"%1\"");
    EXPECT_EQ(ShellExecute(nullptr, "open", file("c.pavrefused"), "", "", SW_SHOW), SE_ERR_ACCESSDENIED);
    // The document exists and its program does not, so "file not found" can also refer to the
    // program.
    Associate(".pavgone", "Pav.Gone", "\"" + dir + "/gone\" \"%1\"");
    EXPECT_EQ(ShellExecute(nullptr, "open", file("d.pavgone"), "", "", SW_SHOW), SE_ERR_FNF);
}

TEST_F(ShellTest, FindExecutableNamesOnlyARegisteredProgramNeverTheDesktopsOpener) {
    const std::string viewer = file("viewer", "#!/bin/sh\n", 0755);
    Associate(".pavhelp", "Pav.Help", "\"" + viewer + "\" \"%1\"");
    Associate(".pavlost", "Pav.Lost", "\"" + dir + "/lost-viewer\" \"%1\"");
    file("h.pavhelp");
    const struct {
        std::string file;
        std::string directory;
        std::intptr_t code;
        std::string found;
        std::string reason;
    } cases[] = {
        {dir + "/h.pavhelp", "", 42, viewer, ""},
        {"h.pavhelp", dir, 42, viewer, ""},
        {file("notes.txt"), "", SE_ERR_NOASSOC, "", "No program is registered to open \"" + dir + "/notes.txt\"."},
        {file("l.pavlost"), "", SE_ERR_FNF, "",
         "The program \"" + dir + "/lost-viewer\" registered to open \"" + dir + "/l.pavlost\" was not found."},
        {dir + "/missing.pavhelp", "", SE_ERR_FNF, "", "The file \"" + dir + "/missing.pavhelp\" does not exist."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string found = "stale";
        const std::intptr_t code = FindExecutable(c.file, c.directory, &found);
        EXPECT_EQ(code > 32 ? 42 : code, c.code);
        EXPECT_EQ(found, c.found);
        if (code <= 32) {
            EXPECT_EQ(GetLastErrorText(), c.reason);
        }
    }
}

std::string WaitForFile(const std::string& path) {
    // Waits at most 200 times 50 ms, ten seconds, and then reads whatever is there, so a program
    // that never ran shows up as a failed comparison in the caller.
    for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ReadTextFile(path);
}

TEST_F(ShellTest, StartsTheAssociatedProgramDetachedWithTheNameUninterpreted) {
    const std::string out = dir + "/arguments.txt";
    Associate(".pavdoc", "Pav.Document", "\"" + recorder(out) + "\" --open \"%1\"");
    const std::string document = file(Awkward);

    // The working folder is `dir`, so a shell that ran the "touch pwned" in the name would create
    // the file looked for below.
    EXPECT_GT(ShellExecute(nullptr, "open", document, "", dir, SW_SHOWNORMAL), 32);

    const std::string recorded = WaitForFile(out);
    // Drops the first line, the parent's id, leaving only the arguments.
    const std::string arguments = recorded.substr(recorded.find('\n') + 1);
    EXPECT_EQ(arguments, "--open\n" + document + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/pwned")) << "the name was run by a shell";
    // stol stops at the first line break, so it reads just the parent's id.
    EXPECT_NE(std::stol(recorded), static_cast<long>(::getpid())) << "the program must not be our child";
    int status = 0;
    // With WNOHANG, waitpid gives 0 for a child still running and its id for one that has ended.
    // Only -1 with ECHILD proves there is no child at all.
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1) << "a child of ours is left to reap";
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(ShellTest, StartsAnExecutableFileInTheWorkingFolder) {
    const std::string out = dir + "/folder.txt";
    const std::string program =
        file("where", "#!/bin/sh\npwd > '" + out + ".part'\nmv '" + out + ".part' '" + out + "'\n", 0755);
    // The folder must exist before the start, or the call would end with SE_ERR_PNF.
    std::filesystem::create_directory(dir + "/work");
    EXPECT_GT(ShellExecute(nullptr, "open", program, "", dir + "/work", SW_SHOW), 32);
    EXPECT_EQ(WaitForFile(out), dir + "/work\n");
}

}  // namespace
