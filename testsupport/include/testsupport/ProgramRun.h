#pragma once
// Runs programs for the tests and benchmarks: a program of the build (found in $PAV_BIN_DIR) with
// its output kept for the test, or any program with its output thrown away, timed or not.
#include <sys/types.h>
#include <cstddef>
#include <string>
#include <vector>

struct ProgramResult {
    int exitCode = -1;  // -1 when a signal ended it
    int signal = 0;     // the signal that ended it, 0 for a normal exit
    std::string output;
};

// Runs `program` (a path) with `args`, in `workingDir` when one is given; its exit code and what it
// wrote to stdout and stderr together. A program that cannot be started exits with 127, one
// whose working folder cannot be entered with 126.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDir = {});

// Runs `argv` (argv[0] looked up on PATH as a shell does) with the "NAME=value" entries of
// `environment` over this process's own, its output thrown away; its exit code, or -1 when it
// could not start or a signal ended it.
int RunQuietly(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});

// The seconds from starting `argv` as RunQuietly does to its end; negative when it did not exit
// with 0.
double SecondsToRun(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});

// The living processes but this one (a zombie has no environment left) whose environment holds
// `entry` ("NAME=value") as one whole entry: what a program started, found by a value it passed on.
std::vector<pid_t> ProcessesWithEnvironmentEntry(const std::string& entry);

// $PAV_BIN_DIR/`name`.
std::string BinPath(const std::string& name);

// A copy of the first `bytes` bytes of `file` in the sandbox, as a cut-off download or a full
// disk leaves a module; returns its path.
std::string TruncatedCopy(const std::string& file, std::size_t bytes, const std::string& name);
