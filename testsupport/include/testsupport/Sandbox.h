#pragma once
// Folders and files of a test's sandbox ($PAV_TEST_SANDBOX, given by pav_add_test).
#include <string>

// A fresh, empty folder for the running test inside the sandbox, so every test starts from
// nothing and leaves its files behind for a look after a failure.

std::string SandboxFolder();

void WriteTextFile(const std::string& path, const std::string& text);
// The file's bytes; empty when it cannot be read.
std::string ReadTextFile(const std::string& path);
bool PathExists(const std::string& path);
