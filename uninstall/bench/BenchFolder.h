#pragma once
// A scratch folder for the benchmarks: beside the benchmark's registry when one is given
// (PAV_REGISTRY's parent), else in the temporary folder. Removed when the object goes.
#include <filesystem>
#include <string>
#include <vector>

class BenchFolder {
public:
    BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    ~BenchFolder();

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Runs a program with `args` (no shell), its output to /dev/null; returns its exit status.
int RunQuietly(const std::vector<std::string>& args);
