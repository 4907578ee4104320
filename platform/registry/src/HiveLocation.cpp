#include "HiveLocation.h"

#include "RegistryFailure.h"
#include "registry/Registry.h"
#include "sys/Environment.h"
#include "sys/Files.h"
#include "sys/Module.h"
#include "sys/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>

namespace registry {

namespace {

constexpr const char* kLocationFileName = "machine-hive-folder";

std::string LocationFileBeside(const std::string& modulePath) {
    return modulePath.substr(0, modulePath.rfind('/') + 1) + kLocationFileName;
}

std::string UserHiveFolder() {
    const std::string data = XdgDataHome();
    if (data.empty()) {
        Fail(ERROR_PATH_NOT_FOUND,
             "The user's registry has no folder: neither XDG_DATA_HOME nor HOME "
             "names an absolute folder, and the account has no home folder.");
    }
    return data + "/pav/registry";
}

// The folder must be absolute and plain: the hive is created there with the installer's rights.
bool IsPlainAbsoluteFolder(const std::string& folder) {
    return !folder.empty() && folder.front() == '/' && folder.find("/../") == std::string::npos &&
           folder.find("/./") == std::string::npos && !folder.ends_with("/..") && !folder.ends_with("/.");
}

// The folder named by the location file at `location`, or empty when there is none.
std::string MachineFolderNamedIn(const std::string& location) {
    const std::optional<std::string> text = ReadWholeFile(location);
    if (!text) {
        if (errno == ENOENT) {
            return {};
        }
        Fail(ERROR_PATH_NOT_FOUND, "The installation's registry location " + location +
                                       " cannot be read: " + std::strerror(errno) + ".");
    }
    std::string folder = text->substr(0, text->find('\n'));
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (!IsPlainAbsoluteFolder(folder)) {
        Fail(ERROR_PATH_NOT_FOUND, "The installation's registry location " + location +
                                       " does not name an absolute folder on its first line.");
    }
    return folder;
}

// What a program away from its installation named; read at once, so that the installation's
// files may go before the hive is first used.
struct NamedInstallation {
    std::mutex mutex;
    std::optional<std::string> machineFolder;
};

NamedInstallation& namedInstallation() {
    static NamedInstallation* instance = new NamedInstallation;
    return *instance;
}

// The machine hive's folder from the installation: the one the program named, else the one the
// location file beside the module that holds this code names. Empty without either.
std::string InstalledMachineFolder() {
    {
        NamedInstallation& named = namedInstallation();
        std::lock_guard lock(named.mutex);
        if (named.machineFolder) {
            return *named.machineFolder;
        }
    }
    static const int anchor = 0;
    const std::string module = ModulePath(ModuleFromAddress(&anchor));
    return module.empty() ? std::string() : MachineFolderNamedIn(LocationFileBeside(module));
}

}  // namespace

HiveLocation LocateHive(HiveKind kind) {
    const std::string fileName = Hives::fileName(kind);
    if (std::string sandbox = EnvironmentValue("PAV_REGISTRY"); !sandbox.empty()) {
        return {sandbox + "/" + fileName, HiveSharing::Private};
    }
    if (kind == HiveKind::Machine) {
        if (std::string installed = InstalledMachineFolder(); !installed.empty()) {
            return {installed + "/" + fileName, HiveSharing::Shared};
        }
    }
    return {UserHiveFolder() + "/" + fileName, HiveSharing::Private};
}

}  // namespace registry

std::string RegistryFolder() {
    const std::string file = registry::LocateHive(registry::HiveKind::User).file;
    return file.substr(0, file.rfind('/'));
}

LONG RegUseInstallationFolder(const std::string& folder) {
    return registry::Guarded([&folder] {
        std::string machineFolder =
            registry::MachineFolderNamedIn(folder + "/" + registry::kLocationFileName);
        registry::NamedInstallation& named = registry::namedInstallation();
        std::lock_guard lock(named.mutex);
        named.machineFolder = std::move(machineFolder);
        return static_cast<LONG>(ERROR_SUCCESS);
    });
}
