// helpview FILE: shows a help document (HTML, whatever its file name) in a window of its own.
#include "HelpDocument.h"
#include "HelpWindow.h"

#include "qtstart/Application.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstring>

namespace {

int Refuse(const QString& message) {
    std::fprintf(stderr, "helpview: %s\n", qUtf8Printable(message));
    // Without a screen (the offscreen platform) nobody could answer the box.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QMessageBox::critical(nullptr, QStringLiteral("Help"), message);
    }
    return 1;
}

}  // namespace

constexpr const char* kUsage =
    "usage: helpview FILE\n"
    "Shows the help document FILE (HTML, whatever its file name) in a window of its own.\n";

int main(int argc, char** argv) {
    // Answered as every command answers it, before a display is needed; the viewer stands on
    // the toolkit alone.
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    qtstart::Application application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        return Refuse(QStringLiteral("usage: helpview FILE"));
    }
    QString error;
    const auto document = HelpDocument::load(arguments.at(1), &error);
    if (!document) {
        return Refuse(error);
    }
    HelpWindow window(*document);
    window.show();
    return QApplication::exec();
}
