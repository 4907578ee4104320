// The yardsticks for the game's start-up: a bare Qt Widgets window, or with `--with-text` the same
// window showing one line of text (the first text a program shows costs the toolkit its font
// set-up). It writes one line to the file named by QUINTOR_SPEECH_LOG once it is shown, and
// stays until it is ended.
#include "ShownMarker.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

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
    QTimer::singleShot(0, &window, [] { WriteShownMarker(); });
    return QApplication::exec();
}
