// quintor: the keyboard-and-speech dice game.
#include "game/GameScreen.h"
#include "game/Module1.h"

#include <com/Activation.h>
#include <sys/Usage.h>

#include <qtstart/Application.h>

#include <QApplication>

namespace {

constexpr const char* kUsage =
    "usage: quintor\n"
    "Starts Accessible Quintor, the five-dice game played from the keyboard with speech.\n"
    "It takes no options; the screen reader choice is asked at the first start and kept in the\n"
    "user's registry. See quintor(6).\n";

}  // namespace

int main(int argc, char** argv) {
    if (AnswerHelp(argc, argv, kUsage)) {
        return 0;
    }
    qtstart::Application app(argc, argv);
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
