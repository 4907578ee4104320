#include "testsupport/BenchRegistry.h"

#include "testsupport/ProgramRun.h"

#include <filesystem>
#include <fstream>

bool ImportNumberedKeys(const std::string& registryFolder, const std::string& parent, long keys) {
    std::filesystem::create_directories(registryFolder);
    const std::string file = registryFolder + ".reg";
    {
        std::ofstream out(file);
        out << "Windows Registry Editor Version 5.00\n\n";
        for (long i = 0; i < keys; ++i) {
            out << "[HKEY_LOCAL_MACHINE\\" << parent << "\\K" << i << "]\n\"Value\"=\"text " << i << "\"\n\n";
        }
    }
    const bool imported =
        RunQuietly({BinPath("reg"), "import", file}, {"PAV_REGISTRY=" + registryFolder}) == 0;
    std::filesystem::remove(file);
    return imported;
}
