#pragma once
// The start-up yardsticks' sign of being up: the line "shown" in the file named by
// QUINTOR_SPEECH_LOG, written at the first turn of the event loop after the window was shown,
// where the game's first hint would be spoken.
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

inline void WriteShownMarkerOnceShown(QWidget& window) {
    QTimer::singleShot(0, &window, [] {
        if (const char* path = std::getenv("QUINTOR_SPEECH_LOG")) {
            if (std::FILE* file = std::fopen(path, "a")) {
                std::fputs("shown\n", file);
                std::fclose(file);
            }
        }
    });
}
