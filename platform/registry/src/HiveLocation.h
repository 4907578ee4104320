#pragma once
// Where each hive's file is kept. $PAV_REGISTRY, when set, holds both hives (tests, sandboxes).
// Otherwise the user hive is in the user's data folder, and the machine hive is where the
// installation of this library says: the file "machine-hive-folder" beside the module that holds
// the registry code (the library, or a program linked with it) names the folder on its first
// line, unless the program named its installation's folder (RegUseInstallationFolder). Without
// that file (a build tree) the machine hive stays beside the user's.
#include "HiveDatabase.h"
#include "Hives.h"

#include <string>

namespace registry {

struct HiveLocation {
    std::string file;
    // A machine hive that an installation shares between users, who read its published copy.
    HiveSharing sharing = HiveSharing::Private;
};

// Throws RegistryFailure when the installation's location file is there but unusable.
HiveLocation LocateHive(HiveKind kind);

}  // namespace registry
