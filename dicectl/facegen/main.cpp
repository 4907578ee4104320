// Writes the dice control's built-in images into a folder: face1.bmp to face6.bmp, mask.bmp,
// toolbox.bmp and pavdice.ico. Run by the build.
#include "DieArtist.h"
#include "sys/Usage.h"

#include <iostream>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: facegen OUTPUT-FOLDER\n"
    "Writes the dice control's images into OUTPUT-FOLDER: face1.bmp to face6.bmp, mask.bmp,\n"
    "toolbox.bmp and pavdice.ico.\n";

}  // namespace

int main(int argc, char** argv) {
    if (AnswerHelp(argc, argv, kUsage)) {
        return 0;
    }
    if (argc != 2) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;
    for (int value = 1; value <= 6; ++value) {
        ok = DieArtist::face(value).writeBmp(folder + "/face" + std::to_string(value) + ".bmp") && ok;
    }
    ok = DieArtist::mask().writeBmp(folder + "/mask.bmp") && ok;
    ok = DieArtist::toolbox().writeBmp(folder + "/toolbox.bmp") && ok;
    ok = DieArtist::icon().writeIcon(folder + "/pavdice.ico", IndexedBitmap::LightGrey) && ok;
    if (!ok) {
        std::cerr << "facegen: cannot write the images into " << folder << "\n";
        return 1;
    }
    return 0;
}
