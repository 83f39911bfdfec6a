#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class AudioBackend;

// The game's sound: short effects (with loop, pitch, pan and gain) and one background music.
// Files are found through FileUtils and loaded once, on preload or first play. A file that
// cannot be loaded is named in one log line and then plays as silence. Every call is recorded
// as an "audio" event in the active event log, with its arguments.
//
// The sound system is opened on the first call: by default the current platform's backend.
// When it cannot be opened the game goes on silently, said once in the log, and the calls
// still report what a real device would (ids, whether music is playing).
class AudioEngine final {
public:
    static constexpr int kInvalidEffectId = 0;
    // Opens a backend, or returns null with *error saying why none is available.
    using BackendFactory = std::function<std::unique_ptr<AudioBackend>(std::string* error)>;

    static AudioEngine& instance();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Effects ---------------------------------------------------------------------------------
    // Loads the effect now so its first play starts at once; false when it cannot be loaded.
    bool preloadEffect(const std::string& file);
    // Starts the effect. pitch is a speed factor (clamped to 0.5 … 2), pan runs from -1 (left)
    // to 1 (right), gain from 0 to 1. Returns an id for stopEffect(), kInvalidEffectId when
    // nothing plays.
    int playEffect(const std::string& file, bool loop = false, double pitch = 1.0, double pan = 0.0,
                   double gain = 1.0);
    void stopEffect(int id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    // Stops the file's voices and frees it; a later play loads it again.
    void unloadEffect(const std::string& file);
    // 0 … 1 (clamped), for playing and later effects.
    void setEffectsVolume(double volume);
    double effectsVolume() const { return effectsVolume_; }

    // Background music ------------------------------------------------------------------------
    bool preloadBackgroundMusic(const std::string& file);
    // Replaces whatever music plays. Without loop the music plays once to its end.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True from a play until the music is stopped or has ended; paused music counts.
    bool isBackgroundMusicPlaying();
    // 0 … 1 (clamped).
    void setBackgroundMusicVolume(double volume);
    double backgroundMusicVolume() const { return musicVolume_; }

    // Pauses or resumes effects and music together.
    void pauseAll();
    void resumeAll();

    // Stops everything, frees every sound and closes the sound system; volumes go back to 1.
    // The next call opens it again.
    void end();

    // Where the backend comes from at the next opening; null restores the platform's.
    void setBackendFactory(BackendFactory factory);

private:
    AudioEngine();
    ~AudioEngine();

    using Handles = std::map<std::string, int, std::less<>>;
    using Loader = std::function<int(std::vector<uint8_t> bytes, std::string* error)>;

    AudioBackend& backend();
    // The handle of the file's effect or music, loading it on first use; 0 when unloadable.
    int effect(const std::string& file);
    int music(const std::string& file);
    int handleFor(Handles& handles, const std::string& file, const char* kind, const Loader& load);

    std::unique_ptr<AudioBackend> backend_;
    BackendFactory factory_;
    Handles effects_;
    Handles musics_;
    // Files already reported as unloadable; they are not tried again until end().
    std::set<std::string, std::less<>> unloadable_;
    double effectsVolume_ = 1.0;
    double musicVolume_ = 1.0;
};

}  // namespace engine
