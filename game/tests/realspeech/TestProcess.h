#pragma once
// Runs one test of this program again, in a fresh process of its own, and waits for it. A game
// needs a fresh process: the scripted dice are read once per process at the first roll, and the
// speech library keeps one connection per process. The dynamic loader reads its library path at
// process start, so the speech library a game finds by name is chosen here, per process.
#include <string>
#include <utility>
#include <vector>

using Environment = std::vector<std::pair<std::string, std::string>>;

// The test's exit status; -1 when it could not be started or hung and was ended.
int RunInOwnProcess(const std::string& test, const Environment& environment);

// "Suite.Name" of the test that is running.
std::string CurrentTestName();
