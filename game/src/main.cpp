// quintor: the keyboard-and-speech dice game.
#include "game/GameScreen.h"
#include "game/Module1.h"

#include <com/Activation.h>

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CoInitialize(nullptr);
    int result = 0;
    {
        GameScreen screen;
        result = Module1::Main(screen);
        if (result == 0) {
            result = QApplication::exec();
        }
    }
    CoUninitialize();
    return result;
}
