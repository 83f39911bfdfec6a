#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What the audio engine asks of the sound system the platform supplies. Sounds and pieces of
// music are handed over as the bytes of their files and referred to by handles afterwards;
// handles and voices are positive, 0 means none. All calls come from the main thread.
class AudioBackend {
public:
    struct EffectSettings {
        bool loop = false;
        double pitch = 1.0;  // playback speed factor, > 0
        double pan = 0.0;    // -1 left … 0 centre … 1 right
        double gain = 1.0;   // 0 … 1, on top of the effects volume
    };

    virtual ~AudioBackend() = default;

    // Decodes a sound effect; returns its handle, or 0 with *error saying what is wrong.
    virtual int loadEffect(const std::vector<uint8_t>& bytes, std::string* error) = 0;
    // Stops the voices playing the effect and frees it.
    virtual void unloadEffect(int effect) = 0;
    // Starts the effect; returns a voice that no later play reuses, or 0 when it cannot play.
    virtual int playEffect(int effect, const EffectSettings& settings) = 0;
    // Stops the voice if it still plays.
    virtual void stopEffect(int voice) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // 0 … 1, applied to playing and later effects.
    virtual void setEffectsVolume(double volume) = 0;

    // Takes a piece of music (it may stream from the bytes); returns its handle, or 0 with
    // *error set.
    virtual int loadMusic(std::vector<uint8_t> bytes, std::string* error) = 0;
    // Stops the music if it is the one playing and frees it.
    virtual void unloadMusic(int music) = 0;
    // Replaces whatever music plays; false when it cannot start.
    virtual bool playMusic(int music, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True from a play until the music is stopped or comes to its end; paused music counts.
    virtual bool isMusicPlaying() const = 0;
    // 0 … 1.
    virtual void setMusicVolume(double volume) = 0;
};

}  // namespace engine
