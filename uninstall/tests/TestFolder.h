#pragma once
// A fresh folder per test under the test's sandbox, removed afterwards, with helpers to build
// small file trees in it.
#include <filesystem>
#include <string>

class TestFolder {
public:
    TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    ~TestFolder();

    const std::filesystem::path& path() const { return m_path; }
    std::string operator/(const std::string& relative) const { return (m_path / relative).string(); }

    // Creates the file (and its folders) holding `content`; returns its path.
    std::string Write(const std::string& relative, const std::string& content = "x") const;

    // The same in any folder.
    static std::string WriteInto(const std::filesystem::path& folder, const std::string& relative,
                                 const std::string& content = "x");

private:
    std::filesystem::path m_path;
};

std::string ReadFileBytes(const std::string& path);
