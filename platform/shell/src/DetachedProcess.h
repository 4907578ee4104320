#pragma once
// Starts a program that outlives the caller and is never its child: a short-lived middle
// process starts it in a session of its own and ends at once, so nothing is left to reap. A
// failure to start (exec refused, file missing) reaches the caller through a close-on-exec pipe.
#include <string>
#include <vector>

// 0 when the program runs; otherwise the errno of the failed start.
int StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& directory);
