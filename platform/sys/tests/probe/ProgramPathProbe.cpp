// Prints "[<ProgramPath()>]", read for the first time in this process. Given a file, it first
// waits (up to 10 s) until that file is gone, so that a test can delete the running program
// before its path is read. Linked with the static copy of the library, so a copy of it runs
// from any folder.
#include "sys/Files.h"

#include <unistd.h>
#include <cstdio>

int main(int argc, char** argv) {
    for (int tries = 0; argc > 1 && tries < 1000 && ::access(argv[1], F_OK) == 0; ++tries) {
        ::usleep(10000);
    }
    std::printf("[%s]\n", ProgramPath().c_str());
    return 0;
}
