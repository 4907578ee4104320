#pragma once
// Starting a program the way the start-up benchmarks time it: from fork to a marker line in the
// speech log the program (or the recording speech library in it) writes, then ending it.
#include <string>
#include <utility>
#include <vector>

// The log the started programs write their speech and their "shown" line to.
std::string LogPath();

struct StartedProgram {
    double seconds = -1;     // negative: the program ended before it wrote the marker
    long peakKilobytes = 0;  // its peak resident memory until it was ended
};

// What the started program gets beside the benchmark's own environment.
struct ChildSetting {
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<int> cpus;  // the processors it may run on (as `taskset -c`); empty: all of them
};

// Starts `path` (with `argument` if any) and ends it once `marker` is in the log.
StartedProgram StartUntilMarker(const std::string& path, const char* argument, const std::string& marker,
                                const ChildSetting& setting = {});
double StartUpSeconds(const std::string& path, const char* argument, const std::string& marker);
