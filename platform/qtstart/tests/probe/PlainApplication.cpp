// A program that makes a plain QApplication, as Qt's own examples do: what the test's planted
// plugins do to a program that does not limit its plugin folders.
#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return 0;
}
