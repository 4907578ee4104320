// The yardsticks for the game's start-up: a bare Qt Widgets window, or with `--with-text` the same
// window showing one line of text (the first text a program shows costs the toolkit its font
// set-up). It writes one line to the file named by QUINTOR_SPEECH_LOG once it is shown, and
// stays until it is ended.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare window");
    window.resize(530, 470);
    if (argc > 1 && std::strcmp(argv[1], "--with-text") == 0) {
        new QLabel("Accessible Quintor", &window);
    }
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
