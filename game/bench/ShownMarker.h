#pragma once
// The start-up yardsticks' signs: a line ("shown", "frame") in the file named by
// QUINTOR_SPEECH_LOG, which is where the game's first hint is written.
#include <cstdio>
#include <cstdlib>

inline void WriteMarker(const char* line) {
    if (const char* path = std::getenv("QUINTOR_SPEECH_LOG")) {
        if (std::FILE* file = std::fopen(path, "a")) {
            std::fputs(line, file);
            std::fputc('\n', file);
            std::fclose(file);
        }
    }
}

inline void WriteShownMarker() {
    WriteMarker("shown");
}
