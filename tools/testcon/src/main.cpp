// testcon: a control test container. Creates registered controls by ProgID or class identifier,
// shows them on a coloured surface and lets a developer exercise them; with --screenshot it
// takes a picture of its window once shown and exits.
#include "ContainerOptions.h"
#include "ContainerWindow.h"

#include "com/Activation.h"
#include "qtstart/Application.h"

#include <QApplication>
#include <QTimer>

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    std::string error;
    const auto line = ContainerOptions::Parse(args, &error);
    if (!line) {
        std::cerr << "testcon: " << error << "\n" << ContainerOptions::Usage();
        return 2;
    }
    if (line->help) {
        std::cout << ContainerOptions::Usage();
        return 0;
    }
    // After the options, so that usage and mistakes are told without a display.
    qtstart::Application app(argc, argv);
    CoInitialize(nullptr);
    int result = 0;
    {
        ContainerWindow window(line->mode);
        if (line->background) {
            window.setBackground(*line->background);
        }
        bool created = true;
        for (const Placement& placement : line->controls) {
            created = window.addControl(placement) && created;
        }
        window.show();
        // Sizes asked on the command line apply after the first paint, when a newly reset
        // control has taken its own size.
        QTimer::singleShot(100, &window, [&window] { window.applyPendingSizes(); });
        if (!line->screenshot.empty()) {
            QTimer::singleShot(600, &window, [&] {
                const bool saved = window.grab().save(QString::fromStdString(line->screenshot));
                if (!saved) {
                    std::cerr << "testcon: cannot write " << line->screenshot << "\n";
                }
                app.exit(saved && created ? 0 : 1);
            });
        }
        result = app.exec();
    }
    CoUninitialize();
    return result;
}
