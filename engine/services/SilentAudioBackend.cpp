/*
 * Imitates a sound device by bookkeeping alone: loads give out rising handles without looking at
 * the bytes, and plays succeed just for handles still loaded.
 */
#include "engine/services/SilentAudioBackend.h"

namespace engine {

int SilentAudioBackend::loadEffect(const std::vector<uint8_t>& bytes, std::string* error) {
    effects_.insert(++lastHandle_);
    return lastHandle_;
}

void SilentAudioBackend::unloadEffect(int effect) {
    effects_.erase(effect);
}

int SilentAudioBackend::playEffect(int effect, const EffectSettings& settings) {
    return effects_.contains(effect) ? ++lastVoice_ : 0;
}

int SilentAudioBackend::loadMusic(std::vector<uint8_t> bytes, std::string* error) {
    musics_.insert(++lastHandle_);
    return lastHandle_;
}

void SilentAudioBackend::unloadMusic(int music) {
    if (playingMusic_ == music)
        playingMusic_ = 0;
    musics_.erase(music);
}

bool SilentAudioBackend::playMusic(int music, bool loop) {
    // An unknown handle also ends the music that was playing, as the state is overwritten either
    // way.
    playingMusic_ = musics_.contains(music) ? music : 0;
    return playingMusic_ != 0;
}

}  // namespace engine
