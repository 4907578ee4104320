#include "testsupport/Sandbox.h"

#include "sys/Environment.h"
#include "sys/WholeFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

fs::path SandboxRoot() {
    const std::string given = EnvironmentValue("PAV_TEST_SANDBOX");
    const fs::path root = given.empty() ? fs::temp_directory_path() / "pav-test-sandbox" : fs::path(given);
    if (!root.is_absolute()) {
        throw std::runtime_error("PAV_TEST_SANDBOX is not an absolute path: " + given);
    }
    fs::create_directories(root);
    if (!given.empty()) {
        // Some tests run a program as another user inside their sandbox: the way in stays open
        // to it (traversal only, no listing) whatever umask the suite was started with.
        for (const fs::path& folder : {root.parent_path(), root}) {
            fs::permissions(folder, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
        }
    }
    return root;
}

std::string SandboxPath(const std::string& name) {
    return (SandboxRoot() / name).string();
}

std::string SandboxFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = SandboxRoot() / (std::string(test->test_suite_name()) + "." + test->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

ScratchFolder::ScratchFolder() {
    const fs::path root = SandboxRoot();
    std::string pattern = (root / "case-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a scratch folder under " + root.string());
    }
    m_path = fs::canonical(pattern);
}

ScratchFolder::~ScratchFolder() {
    // A test may have taken the owner's rights away to see a removal fail.
    std::error_code ignored;
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

std::string ScratchFolder::Write(const std::string& relative, const std::string& content) const {
    return WriteFileInto(m_path, relative, content);
}

std::string WriteFileInto(const fs::path& folder, const std::string& relative, const std::string& content) {
    // An absolute or climbing path would write outside `folder`.
    const fs::path inside(relative);
    if (inside.empty() || inside.is_absolute() ||
        std::find(inside.begin(), inside.end(), fs::path("..")) != inside.end()) {
        throw std::invalid_argument("not a path inside the folder: " + relative);
    }
    const fs::path file = folder / inside;
    fs::create_directories(file.parent_path());
    WriteTextFile(file.string(), content);
    return file.string();
}

void WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::string ReadTextFile(const std::string& path) {
    return ReadWholeFile(path).value_or("");
}

bool PathExists(const std::string& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}
