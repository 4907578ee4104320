#include "sys/Usage.h"

#include <cstdio>
#include <cstring>

bool AnswerHelp(int argc, char** argv, const char* usage) {
    if (argc < 2 || std::strcmp(argv[1], "--help") != 0) {
        return false;
    }
    std::fputs(usage, stdout);
    std::fflush(stdout);
    return true;
}
