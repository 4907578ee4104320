#pragma once
// The value of an environment variable, empty when it is not set: the one reader of the
// environment for the platform, its tools, tests and benchmarks.
#include <cstdlib>
#include <string>

#pragma GCC visibility push(default)

inline std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

#pragma GCC visibility pop
