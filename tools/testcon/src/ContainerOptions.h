#pragma once
// The test container's command line, so that a script can start it with controls already placed
// and take a picture of it:
//   testcon [--design] [--background RRGGBB] [--control CLASS[@X,Y[,WxH]]]... [--screenshot FILE]
// CLASS is a ProgID or a braced class identifier.
#include <optional>
#include <string>
#include <vector>

struct Placement {
    std::string classId;
    int x = 10;
    int y = 10;
    // 0 keeps the control's own size.
    int width = 0;
    int height = 0;
};

// Design mode places controls for editing; run mode lets them work as in a program.
enum class ContainerMode { Run, Design };

struct ContainerOptions {
    bool help = false;
    ContainerMode mode = ContainerMode::Run;
    std::optional<unsigned> background;  // 0xRRGGBB
    std::vector<Placement> controls;
    std::string screenshot;

    // nullopt and a message in `error` on a malformed line.
    static std::optional<ContainerOptions> Parse(const std::vector<std::string>& args, std::string* error);
    static const char* Usage();
};
