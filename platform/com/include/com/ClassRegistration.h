#pragma once
// Where a class is registered in HKEY_CLASSES_ROOT, written and read in this one place:
//   CLSID\{clsid}                   default: the class's name
//   CLSID\{clsid}\InprocServer32    default: the module's path; ThreadingModel "Apartment"
//   CLSID\{clsid}\ProgID            default: the ProgID
//   <ProgID>                        default: the class's name
//   <ProgID>\CLSID                  default: {clsid}
// Activation, the modules' self-registration (the control framework's helpers, the speech
// object) and the hosts that look for a class's module all go through here.
#include "com/Guid.h"
#include "sys/Errors.h"
#include "sys/Types.h"

#include <string>
#include <utility>
#include <vector>

#pragma GCC visibility push(default)

enum class ThreadingModel { Unspecified, Apartment };

struct ClassServer {
    CLSID clsid;
    std::string name;
    std::string modulePath;
    std::string progId;  // empty: the class has no ProgID
    ThreadingModel threading = ThreadingModel::Apartment;
};

// "CLSID\{clsid}", the class's key, and the keys below it that activation reads.
std::string ClassKey(const CLSID& clsid);
std::string ClassServerKey(const CLSID& clsid);
std::string ClassProgIdKey(const CLSID& clsid);

using RegistryValues = std::vector<std::pair<std::string, std::string>>;
// Creates HKEY_CLASSES_ROOT\`path` and sets its string values (the empty name is the default
// value); false at the first failure.
bool WriteClassesKey(const std::string& path, const RegistryValues& values = {});

// Writes the class's entries above; false at the first failure, leaving what was written.
bool RegisterClassServer(const ClassServer& server);
// Removes CLSID\{clsid} and, when given, the ProgID's key. A class that is not registered
// counts as removed.
bool UnregisterClassServer(const CLSID& clsid, const std::string& progId);

// The module path registered for `clsid`: the registry's result, ERROR_SUCCESS or why not.
LONG ReadClassServerPath(const CLSID& clsid, std::string* path);

#pragma GCC visibility pop
