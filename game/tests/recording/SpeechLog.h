#pragma once
// The file every recording speech back end appends its calls to, one call a line; named by the
// environment variable QUINTOR_SPEECH_LOG. Without it the calls go nowhere.
#include <cstdio>
#include <cstdlib>
#include <string>

inline void AppendSpeechLog(const std::string& line) {
    const char* path = std::getenv("QUINTOR_SPEECH_LOG");
    if (!path || !*path) {
        return;
    }
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fputs((line + "\n").c_str(), file);
        std::fclose(file);
    }
}
