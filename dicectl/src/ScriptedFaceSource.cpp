// The test build's face source: faces listed in the file named by PAV_SCRIPTED_DICE, one number
// 1 to 6 a line, taken in order across the whole process; after the last one, or without the
// file, the real generator rolls. Lets a host's tests know what every roll shows.
#include "pavdice/RandomFace.h"
#include "sys/Environment.h"

#include <deque>
#include <fstream>
#include <iostream>
#include <string>

namespace pavdice {

namespace {

std::deque<short> loadScript() {
    std::deque<short> faces;
    const std::string path = EnvironmentValue("PAV_SCRIPTED_DICE");
    if (path.empty()) {
        return faces;
    }
    std::ifstream in(path);
    if (!in) {
        std::cerr << "pavdice_scripted: cannot read PAV_SCRIPTED_DICE file " << path << "\n";
        return faces;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        try {
            const int face = std::stoi(line);
            if (face < 1 || face > 6) {
                throw std::out_of_range(line);
            }
            faces.push_back(static_cast<short>(face));
        } catch (const std::exception&) {
            std::cerr << "pavdice_scripted: line " << number << " of " << path << " is not a face 1 to 6: \""
                      << line << "\"\n";
        }
    }
    return faces;
}

}  // namespace

short NextFace() {
    static std::deque<short> script = loadScript();
    if (script.empty()) {
        return RandomFace();
    }
    const short face = script.front();
    script.pop_front();
    return face;
}

}  // namespace pavdice
