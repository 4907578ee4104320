/*
 * Creates a uniquely named folder, writes files below it, and deletes the whole tree when the
 * object goes.
 */
#include "TestFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

TestFolder::TestFolder() {
    const char* sandbox = std::getenv("PAV_TEST_SANDBOX");
    const fs::path base = sandbox ? fs::path(sandbox) : fs::temp_directory_path();
    fs::create_directories(base);
    std::string pattern = (base / "case-XXXXXX").string();
    // mkdtemp replaces the six X's inside the string itself, so pattern holds the real folder name
    // from here on.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a test folder under " + base.string());
    }
    // The folder as it really is: the uninstaller follows no link on the way to what it deletes.
    m_path = fs::canonical(pattern);
}

TestFolder::~TestFolder() {
    // Errors go into this variable because an exception must not leave a destructor.
    std::error_code ignored;
    // A test may have taken rights away from the folder; without the owner's rights its entries
    // could not be removed.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

std::string TestFolder::Write(const std::string& relative, const std::string& content) const {
    return WriteInto(m_path, relative, content);
}

std::string TestFolder::WriteInto(const fs::path& folder, const std::string& relative,
                                  const std::string& content) {
    const fs::path file = folder / relative;
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the content is written out
    // before the path is returned.
    std::ofstream(file, std::ios::binary) << content;
    return file.string();
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
