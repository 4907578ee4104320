#include "sys/Usage.h"
#include "uninstall/CUninstallApp.h"

namespace {

CUninstallApp theApp;

constexpr const char* kUsage =
    "usage: pavauninstall\n"
    "Run as an installed uninstaller (a copy with its program's description appended, whose\n"
    "name ends in \"uninstall\"), it asks whether to remove that program, then removes its\n"
    "files, the folders its install created and its registry entries. It takes no options.\n";

}  // namespace

int main(int argc, char** argv) {
    if (AnswerHelp(argc, argv, kUsage)) {
        return 0;
    }
    return AfxWinMain(argc, argv);
}
