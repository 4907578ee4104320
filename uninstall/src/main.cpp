#include "uninstall/CUninstallApp.h"

namespace {
CUninstallApp theApp;
}  // namespace

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
