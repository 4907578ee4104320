#include "testsupport/ProgramRun.h"

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// A setting the test's runner (pav_add_test) gives every test.
std::string RequiredSetting(const char* name) {
    const char* value = std::getenv(name);
    if (!value) {
        throw std::runtime_error(std::string(name) + " is not set; run the test through ctest");
    }
    return value;
}

}  // namespace

std::string BinPath(const std::string& name) {
    return RequiredSetting("PAV_BIN_DIR") + "/" + name;
}

std::string SandboxPath(const std::string& name) {
    const std::string sandbox = RequiredSetting("PAV_TEST_SANDBOX");
    std::filesystem::create_directories(sandbox);
    return sandbox + "/" + name;
}

std::string TruncatedCopy(const std::string& file, std::size_t bytes, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    std::string head(bytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(bytes));
    if (static_cast<std::size_t>(in.gcount()) != bytes) {
        throw std::runtime_error(file + " is shorter than " + std::to_string(bytes) + " bytes");
    }
    const std::string copy = SandboxPath(name);
    std::ofstream(copy, std::ios::binary | std::ios::trunc)
        .write(head.data(), static_cast<std::streamsize>(bytes));
    return copy;
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingDir) {
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) {
            _exit(126);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(fds[1]);
    ProgramResult result;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}
