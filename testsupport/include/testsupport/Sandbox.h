#pragma once
// Folders and files of a test's or a benchmark's sandbox ($PAV_TEST_SANDBOX, given by pav_add_test
// and pav_add_benchmark). Everything made here is inside the sandbox.
#include <filesystem>
#include <string>

// $PAV_TEST_SANDBOX, else (not set or empty) pav-test-sandbox in the temporary folder; created if
// needed. A relative $PAV_TEST_SANDBOX is refused (it throws): a test that changes its working
// folder would otherwise make and remove files somewhere else.
std::filesystem::path SandboxRoot();

// SandboxRoot()/`name`.
std::string SandboxPath(const std::string& name);

// A fresh, empty folder for the running test inside the sandbox, so every test starts from
// nothing and leaves its files behind for a look after a failure.
std::string SandboxFolder();

// A folder of its own inside the sandbox, one for each object (a test may hold several), removed
// with everything in it when the object goes. Its path is the folder as it really is, with no
// link on the way, for code under test that follows no link to what it deletes.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const std::filesystem::path& path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return (m_path / relative).string(); }

    // Creates the file (and its folders) holding `content`; returns its path.
    std::string Write(const std::string& relative, const std::string& content = "x") const;

private:
    std::filesystem::path m_path;
};

// Creates `folder`/`relative` (and the folders to it) holding `content`; returns its path. A
// `relative` that is absolute or climbs with ".." is refused (it throws).
std::string WriteFileInto(const std::filesystem::path& folder, const std::string& relative,
                          const std::string& content = "x");

// Writes `text` as the whole file; throws when it cannot.
void WriteTextFile(const std::string& path, const std::string& text);
// The file's bytes; empty when it cannot be read.
std::string ReadTextFile(const std::string& path);
bool PathExists(const std::string& path);
