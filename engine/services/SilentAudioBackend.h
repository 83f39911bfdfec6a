#pragma once

#include <set>

#include "engine/services/AudioBackend.h"

namespace engine {

// Plays nothing but keeps the state a real backend would report: handles and voices are
// handed out, and music plays from its start until it is stopped. Having no decoder, it
// cannot know a piece's length, so music never comes to an end by itself.
class SilentAudioBackend final : public AudioBackend {
public:
    int loadEffect(const std::vector<uint8_t>& bytes, std::string* error) override;
    void unloadEffect(int effect) override;
    int playEffect(int effect, const EffectSettings& settings) override;
    void stopEffect(int voice) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(double volume) override {}

    int loadMusic(std::vector<uint8_t> bytes, std::string* error) override;
    void unloadMusic(int music) override;
    bool playMusic(int music, bool loop) override;
    void stopMusic() override { playingMusic_ = 0; }
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return playingMusic_ != 0; }
    void setMusicVolume(double volume) override {}

private:
    std::set<int> effects_;
    std::set<int> musics_;
    int lastHandle_ = 0;
    int lastVoice_ = 0;
    int playingMusic_ = 0;
};

}  // namespace engine
