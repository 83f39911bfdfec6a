#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/AudioBackend.h"

namespace engine {

// Sound through SDL2_mixer on the default audio device: effects are decoded into memory once
// and mixed on a pool of channels, music streams from the file's bytes. Pitch is applied by
// resampling the effect (each pitch used is kept), pan by the channel's stereo panning, gain by
// the channel's volume.
class SdlMixerAudioBackend final : public AudioBackend {
public:
    // Opens the audio device; null with *error set when it cannot be opened.
    static std::unique_ptr<SdlMixerAudioBackend> open(std::string* error);
    ~SdlMixerAudioBackend() override;

    int loadEffect(const std::vector<uint8_t>& bytes, std::string* error) override;
    void unloadEffect(int effect) override;
    int playEffect(int effect, const EffectSettings& settings) override;
    void stopEffect(int voice) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(double volume) override;

    int loadMusic(std::vector<uint8_t> bytes, std::string* error) override;
    void unloadMusic(int music) override;
    bool playMusic(int music, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(double volume) override;

private:
    struct Effect;
    struct Music;
    struct Channel {
        int voice = 0;  // the last voice started on the channel
        double gain = 1.0;
    };

    SdlMixerAudioBackend(int outputChannels, int mixFlags);
    void applyVolume(int channel) const;

    int outputChannels_;  // 1 mono, 2 stereo
    int mixFlags_;        // decoders started by Mix_Init, to stop in the destructor
    std::map<int, std::unique_ptr<Effect>> effects_;
    std::map<int, std::unique_ptr<Music>> musics_;
    std::vector<Channel> channels_;
    int lastHandle_ = 0;
    int lastVoice_ = 0;
    double effectsVolume_ = 1.0;
};

}  // namespace engine
