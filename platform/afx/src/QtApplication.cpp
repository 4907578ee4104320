#include "QtApplication.h"

#include "qtstart/Application.h"

#include <QApplication>

void AfxEnsureApplication() {
    if (QApplication::instance()) {
        return;
    }
    static int argc = 1;
    static char name[] = "pav";
    static char* argv[] = {name, nullptr};
    new qtstart::Application(argc, argv);
}
