// Test helper: writes COUNT values v0, v1, ... (each a number equal to its index) under ROOT\KEY,
// one change at a time, and prints each index once its change is committed.
// Usage: registry_writer HKLM|HKCU KEY COUNT
#include "registry/Registry.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: registry_writer HKLM|HKCU KEY COUNT\n");
        return 2;
    }
    HKEY root = std::string(argv[1]) == "HKCU" ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    long count = std::strtol(argv[3], nullptr, 10);
    RegKey key;
    if (RegCreateKeyEx(root, argv[2], KEY_ALL_ACCESS, key.Out()) != ERROR_SUCCESS) {
        std::fprintf(stderr, "%s\n", GetLastErrorText().c_str());
        return 1;
    }
    for (long i = 0; i < count; ++i) {
        if (RegSetDword(key.Get(), "v" + std::to_string(i), static_cast<DWORD>(i)) != ERROR_SUCCESS) {
            std::fprintf(stderr, "%s\n", GetLastErrorText().c_str());
            return 1;
        }
        // Unbuffered, so the parent knows of every commit even when this process is killed.
        std::string line = std::to_string(i) + "\n";
        if (::write(1, line.data(), line.size()) < 0) {
            return 1;
        }
    }
    return 0;
}
