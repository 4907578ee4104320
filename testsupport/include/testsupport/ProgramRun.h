#pragma once
// Runs programs for the tests and benchmarks: a program of the build (found in $PAV_BIN_DIR) with
// its output kept for the test, one left running while the test reads it as it comes, or any
// program with its output thrown away, timed or not.
#include <sys/types.h>
#include <cstddef>
#include <optional>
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

// A program left running, its standard output and error apart on pipes: for a test that reads
// its output line by line while it runs, stops it, or feeds it input.
class ChildProcess final {
public:
    // Starts `program` (a path) with `args`; `input` is all of its standard input and must fit a
    // pipe. With `fileSizeLimit`, no file it writes may grow past that many bytes: a write beyond
    // fails as on a full disk. Throws when it cannot start.
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::string& input = "", std::optional<std::size_t> fileSizeLimit = std::nullopt);
    // Kills it when it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // One line of its standard output without the line end; false at the end of its output.
    bool readLine(std::string* line);
    // Sends `signal` while it has not been waited for.
    void kill(int signal);
    // Its exit code as a shell gives it: 128 + the signal's number when a signal ended it.
    int wait();
    // The rest of its standard output and all of its error output, then wait()'s code.
    int finish(std::string* out, std::string* err);

private:
    pid_t m_pid = -1;
    int m_exitCode = -1;
    int m_out = -1;
    int m_err = -1;
    std::string m_buffer;
};

// What a program run to its end as a ChildProcess gave: wait()'s code, and its standard output
// and error apart.
struct ProgramOutputs {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs `program` as a ChildProcess started with these arguments until it ends.
ProgramOutputs RunToEnd(const std::string& program, const std::vector<std::string>& args,
                        const std::string& input = "",
                        std::optional<std::size_t> fileSizeLimit = std::nullopt);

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
