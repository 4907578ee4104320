#pragma once
// Checks a module file before the dynamic loader maps it. The loader maps every loadable segment
// straight from the file; a segment that runs past the end of a truncated file is mapped all the
// same, and the first touch of it kills the process with SIGBUS instead of failing the load.
#include <optional>
#include <string>

// Why the file at `path` cannot be a loadable module of this machine, or nullopt when its
// header and loadable segments are whole (or the file cannot be read: the loader says why).
std::optional<std::string> ModuleImageFault(const std::string& path);
