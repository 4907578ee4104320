#pragma once
// The process's two hives, each opened at its first use and kept until the process exits
// (one connection per hive, shared by all threads). A hive that fails to open is tried again
// at the next use, and so is one found damaged while in use, so a repaired file is picked up
// without a restart.
#include "Hive.h"

#include <string>

namespace registry {

enum class HiveKind { Machine, User };

class Hives final {
public:
    // Throws RegistryFailure when the hive's file cannot be opened.
    static Hive& Get(HiveKind kind);
    static std::string FileName(HiveKind kind);
};

}  // namespace registry
