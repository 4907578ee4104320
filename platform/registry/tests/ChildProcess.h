#pragma once
// Starts a program of the build with an argument vector and its standard streams on pipes.
#include <sys/types.h>
#include <optional>
#include <string>
#include <vector>

class ChildProcess final {
public:
    // `program` is a file name in PAV_BIN_DIR, or an absolute path. With `fileSizeLimit`, no file
    // it writes may grow past that many bytes: a write beyond fails as on a full disk.
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::string& input = "", std::optional<std::size_t> fileSizeLimit = std::nullopt);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // One line of its output without the line end; false at the end of its output.
    bool readLine(std::string* line);
    void kill(int signal);
    // The exit code, or 128 + signal number when a signal ended it.
    int wait();
    // All remaining output, then the exit code.
    int finish(std::string* out, std::string* err);

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    std::string m_buffer;
};
