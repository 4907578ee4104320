#pragma once
// Where the game's sounds are, found from the program's own folder and never from the current one.
#include <string>

// The sound folder of a program in `programFolder`: the installation's data folder
// (PREFIX/share/quintor/sounds for a program in PREFIX/lib/quintor) when it is there, else the
// "sounds" folder beside the program, where the build puts them; empty when neither is a folder.
std::string SoundFolderFor(const std::string& programFolder);

// SoundFolderFor the running program's folder.
std::string InstalledSoundFolder();
