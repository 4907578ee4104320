#pragma once
// Runs a program of the build (found in $PAV_BIN_DIR) with an argument vector, for the tests of
// the command-line tools: its exit code and what it wrote to stdout and stderr together.
#include <string>
#include <vector>

struct ProgramResult {
    int exitCode = -1;
    std::string output;
};

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDir = {});

// $PAV_BIN_DIR/`name`.
std::string BinPath(const std::string& name);
// $PAV_TEST_SANDBOX/`name`, the sandbox folder created if needed.
std::string SandboxPath(const std::string& name);
