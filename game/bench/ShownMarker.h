#pragma once
// The start-up yardsticks' sign of being up: the line "shown" in the file named by
// QUINTOR_SPEECH_LOG, which is where the game's first hint is written.
#include <cstdio>
#include <cstdlib>

inline void WriteShownMarker() {
    if (const char* path = std::getenv("QUINTOR_SPEECH_LOG")) {
        if (std::FILE* file = std::fopen(path, "a")) {
            std::fputs("shown\n", file);
            std::fclose(file);
        }
    }
}
