// Loads the module named by its argument through LoadLibrary and prints "[<answer>]", or the
// error's text: a program of its own, since the loader reads LD_LIBRARY_PATH once at start.
#include "sys/Errors.h"
#include "sys/Module.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    HMODULE module = LoadLibrary(argv[1]);
    auto* answer = module != nullptr ? GetProcAddressAs<int()>(module, "ProbeAnswer") : nullptr;
    if (answer == nullptr) {
        std::printf("%s\n", GetLastErrorText().c_str());
        return 1;
    }
    std::printf("[%d]\n", answer());
    return 0;
}
