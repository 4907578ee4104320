#pragma once
// Plays the game's event sounds through the desktop's sound server, on a thread of its own: a
// call returns at once, so no key and no speech waits for a sound. The sound library is loaded
// and the server connected at the first sound, not when the player is made, so a game that has
// not yet played one pays nothing at start. It knows nothing of settings: its owner sets the
// switch from the player's choice.
#include "sounds/GameSound.h"

#include <memory>
#include <string>

class SoundPlayer final {
public:
    // Plays the files of `folder` (see SoundFolder.h); with an empty folder it plays nothing.
    explicit SoundPlayer(std::string folder);
    // Lets a sound already playing finish at the server; waits briefly for the thread.
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Asks for the sound and returns; nothing happens while the switch is off.
    void PlaySound(GameSound sound);
    // Loads the library and connects now, so that the first sound comes as fast as the rest; for
    // an owner that has a moment to spare once its window is up.
    void Prepare();

    void SetSwitch(SoundSwitch state);
    SoundSwitch Switch() const;

    // Why the last sound asked for could not be played, empty when it was: for diagnostics.
    std::string LastProblem() const;

private:
    class Worker;
    std::shared_ptr<Worker> m_worker;
};
