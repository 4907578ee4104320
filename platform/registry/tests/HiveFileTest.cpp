// A hive file that cannot be read is refused with a message naming it, and is never written.
// Each case points the registry at a folder of its own before the hive is first opened.
#include "ChildProcess.h"
#include "registry/Registry.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

fs::path caseFolder(const std::string& name) {
    const char* sandbox = std::getenv("PAV_TEST_SANDBOX");
    fs::path folder = fs::path(sandbox ? sandbox : fs::temp_directory_path().string()) / "hives" / name;
    fs::remove_all(folder);
    ::setenv("PAV_REGISTRY", folder.c_str(), 1);
    return folder;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

void expectRefusedAndUntouched(const fs::path& file) {
    const std::string before = contents(file);
    for (int attempt = 0; attempt < 2; ++attempt) {
        RegKey key;
        EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\X", KEY_ALL_ACCESS, key.out()), ERROR_BADDB);
        EXPECT_NE(RegLastErrorText().find(file.string()), std::string::npos) << RegLastErrorText();
        std::string text;
        EXPECT_EQ(RegQueryString(HKEY_CLASSES_ROOT, "", &text), ERROR_BADDB);
    }
    EXPECT_EQ(contents(file), before);
}

TEST(HiveFile, UnreadableHivesAreRefusedAndLeftAsTheyAre) {
    {
        SCOPED_TRACE("not a database");
        fs::path file = caseFolder("garbage") / "HKLM.db";
        write(file, std::string(5000, '\x5A') + "garbage");
        expectRefusedAndUntouched(file);
    }
    {
        SCOPED_TRACE("a database of another kind");
        fs::path file = caseFolder("foreign") / "HKLM.db";
        fs::create_directories(file.parent_path());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes(text); INSERT INTO notes VALUES('mine')", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        expectRefusedAndUntouched(file);
    }
    {
        SCOPED_TRACE("a hive with damaged pages");
        fs::path folder = caseFolder("damaged");
        ChildProcess writer("registry_writer", {"HKLM", "Software\\Filled", "200"});
        std::string out, err;
        ASSERT_EQ(writer.finish(&out, &err), 0) << err;
        fs::path file = folder / "HKLM.db";
        std::string bytes = contents(file);
        ASSERT_GT(bytes.size(), 8192u);
        // Keep the first page (header and schema) and scribble over the tables' pages.
        for (std::size_t i = 4096; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>(i * 7);
        }
        write(file, bytes);
        expectRefusedAndUntouched(file);
    }
}

TEST(HiveFile, AMissingFolderIsCreatedAndAFailedOpenIsRetried) {
    fs::path file = caseFolder("broken") / "HKLM.db";
    write(file, "not a hive");
    RegKey key;
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\X", KEY_ALL_ACCESS, key.out()), ERROR_BADDB);

    fs::path fresh = caseFolder("fresh/nested");
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\X", KEY_ALL_ACCESS, key.out()), ERROR_SUCCESS)
        << RegLastErrorText();
    EXPECT_EQ(RegSetDword(key.get(), "n", 1), ERROR_SUCCESS);
    EXPECT_TRUE(fs::exists(fresh / "HKLM.db"));
    EXPECT_EQ(RegistryFolder(), fresh.string());
}

} // namespace
