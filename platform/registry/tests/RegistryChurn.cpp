// Test helper: until killed, makes ROOT\KEY\N (N counting up) with subkeys and values and deletes
// it again, so that readers of KEY meet keys vanishing under them. Prints "ready" once the
// first round is done.
// Usage: registry_churn HKLM|HKCU KEY
#include "registry/Registry.h"

#include <unistd.h>
#include <cstdio>
#include <string>

namespace {

bool Round(HKEY root, const std::string& key) {
    for (int i = 0; i < 5; ++i) {
        RegKey leaf;
        std::string path = key + "\\" + std::to_string(i) + "\\Sub\\Leaf";
        if (RegCreateKeyEx(root, path, KEY_ALL_ACCESS, leaf.Out()) != ERROR_SUCCESS ||
            RegSetString(leaf.Get(), "v", "x") != ERROR_SUCCESS) {
            return false;
        }
    }
    for (int i = 0; i < 5; ++i) {
        if (RegDeleteTree(root, key + "\\" + std::to_string(i)) != ERROR_SUCCESS) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: registry_churn HKLM|HKCU KEY\n");
        return 2;
    }
    HKEY root = std::string(argv[1]) == "HKCU" ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    for (bool first = true;; first = false) {
        if (!Round(root, argv[2])) {
            std::fprintf(stderr, "%s\n", GetLastErrorText().c_str());
            return 1;
        }
        if (first && ::write(1, "ready\n", 6) < 0) {
            return 1;
        }
    }
}
