// The yardstick for the game's start-up: a bare Qt Widgets window that writes one line to the
// file named by QUINTOR_SPEECH_LOG once it is shown, and stays until it is ended.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare window");
    window.resize(530, 470);
    window.show();
    QTimer::singleShot(0, &window, [] {
        if (const char* path = std::getenv("QUINTOR_SPEECH_LOG")) {
            if (std::FILE* file = std::fopen(path, "a")) {
                std::fputs("shown\n", file);
                std::fclose(file);
            }
        }
    });
    return QApplication::exec();
}
