#pragma once
// A fresh, empty folder for the running test inside the test's sandbox, so every test starts
// from nothing and leaves its files behind for a look after a failure.
#include <string>

std::string SandboxFolder();

void WriteTextFile(const std::string& path, const std::string& text);
std::string ReadTextFile(const std::string& path);
bool PathExists(const std::string& path);
