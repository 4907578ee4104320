#pragma once
// Runs a program of the build (found in $PAV_BIN_DIR) with an argument vector, for the tests of
// the command-line tools: its exit code and what it wrote to stdout and stderr together.
#include <cstddef>
#include <string>
#include <vector>

struct ProgramResult {
    int exitCode = -1;  // -1 when a signal ended it
    int signal = 0;     // the signal that ended it, 0 for a normal exit
    std::string output;
};

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDir = {});

// $PAV_BIN_DIR/`name`.
std::string BinPath(const std::string& name);
// $PAV_TEST_SANDBOX/`name`, the sandbox folder created if needed.
std::string SandboxPath(const std::string& name);

// A copy of the first `bytes` bytes of `file` in the sandbox, as a cut-off download or a full
// disk leaves a module; returns its path.
std::string TruncatedCopy(const std::string& file, std::size_t bytes, const std::string& name);
