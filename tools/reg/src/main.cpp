#include "RegTool.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RegTool(std::cin, std::cout, std::cerr).run(args);
}
