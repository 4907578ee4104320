#include "sounds/GameSound.h"

std::string_view SoundFileName(GameSound sound) {
    switch (sound) {
    case GameSound::Roll: return "roll.wav";
    case GameSound::Score: return "score.wav";
    case GameSound::Refusal: return "refusal.wav";
    case GameSound::Quintor: return "quintor.wav";
    case GameSound::GameOver: return "game-over.wav";
    }
    return {};
}
