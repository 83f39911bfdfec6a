/*
 * Turns sound requests made by file name into calls on a backend that is opened on first need. A
 * file name is mapped to a handle, read and loaded the first time and looked up afterwards, and
 * the handle is what the backend sees. Names that failed to load are remembered, so repeated
 * requests stay silent without reading the file or logging again. The volumes are held here as
 * well as in the backend, and end() returns all of this state except the backend factory to its
 * starting point.
 */
#include "engine/services/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/base/EventLog.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Platform.h"
#include "engine/services/AudioBackend.h"
#include "engine/services/SilentAudioBackend.h"

namespace engine {
namespace {

constexpr double kMinPitch = 0.5;
constexpr double kMaxPitch = 2.0;

// value clamped to [low, high]; fallback when it is not a number.
double clampOr(double value, double low, double high, double fallback) {
    // Infinity takes the fallback too, not the nearer bound: a pitch of 3.0 becomes 2.0, but an
    // infinite one becomes 1.0.
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

// Puts the call's name in front of its arguments, so a stopEffect record reads call, then id.
void recordCall(const char* call, EventFields fields = {}) {
    fields.insert(fields.begin(), {"call", std::string(call)});
    EventLog::record("audio", std::move(fields));
}

std::unique_ptr<AudioBackend> platformBackend(std::string* error) {
    Platform* platform = Platform::current();
    if (!platform) {
        *error = "no platform is running";
        return nullptr;
    }
    return platform->createAudioBackend(error);
}

}  // namespace

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

// Defined here, as is the destructor, because the header only forward-declares AudioBackend and
// destroying the unique_ptr needs the complete type.
AudioEngine::AudioEngine() = default;

AudioEngine::~AudioEngine() = default;

void AudioEngine::setBackendFactory(BackendFactory factory) {
    factory_ = std::move(factory);
}

AudioBackend& AudioEngine::backend() {
    if (backend_)
        return *backend_;
    std::string error;
    backend_ = factory_ ? factory_(&error) : platformBackend(&error);
    if (!backend_) {
        Log::writef("Audio is off (%s); the game goes on without sound",
                    error.empty() ? "no sound device" : error.c_str());
        backend_ = std::make_unique<SilentAudioBackend>();
    }
    // setEffectsVolume() and setBackgroundMusicVolume() store their value before they call
    // backend(), so a backend opened by such a call already starts at the new volume.
    backend_->setEffectsVolume(effectsVolume_);
    backend_->setMusicVolume(musicVolume_);
    return *backend_;
}

int AudioEngine::handleFor(Handles& handles, const std::string& file, const char* kind,
                           const Loader& load) {
    if (const auto known = handles.find(file); known != handles.end())
        return known->second;
    if (unloadable_.contains(file))
        return 0;
    std::string problem;
    std::optional<std::vector<uint8_t>> bytes = FileUtils::instance().readBytes(file, &problem);
    // An empty file reads without an error, so it needs its own problem text; the loader is then
    // skipped and the handle stays 0.
    if (bytes && bytes->empty())
        problem = "the file is empty";
    int handle = 0;
    if (bytes && !bytes->empty())
        handle = load(std::move(*bytes), &problem);
    if (handle == 0) {
        // Read errors already start with the name.
        const std::string prefix = file + ": ";
        // Without this the log line would name the file twice: for "a.wav", the problem "a.wav:
        // not found" is cut to "not found".
        if (problem.starts_with(prefix))
            problem.erase(0, prefix.size());
        Log::writef("Cannot load %s \"%s\": %s", kind, file.c_str(),
                    problem.empty() ? "unknown error" : problem.c_str());
        // Later requests for this name return 0 near the top of this method, which keeps the log
        // to one line per failure.
        unloadable_.insert(file);
        return 0;
    }
    handles.emplace(file, handle);
    return handle;
}

int AudioEngine::effect(const std::string& file) {
    AudioBackend& sound = backend();
    return handleFor(effects_, file, "sound effect",
                     [&sound](std::vector<uint8_t> bytes, std::string* error) {
                         return sound.loadEffect(bytes, error);
                     });
}

int AudioEngine::music(const std::string& file) {
    AudioBackend& sound = backend();
    return handleFor(musics_, file, "background music",
                     [&sound](std::vector<uint8_t> bytes, std::string* error) {
                         // The bytes are moved on, not copied, since the backend takes them by
                         // value and may go on streaming from them.
                         return sound.loadMusic(std::move(bytes), error);
                     });
}

// Effects -------------------------------------------------------------------------------------

bool AudioEngine::preloadEffect(const std::string& file) {
    recordCall("preloadEffect", {{"file", file}});
    return effect(file) != 0;
}

int AudioEngine::playEffect(const std::string& file, bool loop, double pitch, double pan,
                            double gain) {
    // Arguments are recorded as given, before clamping: a pitch of 5.0 appears as 5.0 in the event
    // although the backend gets 2.0.
    recordCall("playEffect",
               {{"file", file}, {"loop", loop}, {"pitch", pitch}, {"pan", pan}, {"gain", gain}});
    const int handle = effect(file);
    if (handle == 0)
        return kInvalidEffectId;
    AudioBackend::EffectSettings settings;
    settings.loop = loop;
    settings.pitch = clampOr(pitch, kMinPitch, kMaxPitch, 1.0);
    settings.pan = clampOr(pan, -1.0, 1.0, 0.0);
    settings.gain = clampOr(gain, 0.0, 1.0, 1.0);
    return backend().playEffect(handle, settings);
}

void AudioEngine::stopEffect(int id) {
    recordCall("stopEffect", {{"id", int64_t{id}}});
    // The result of a failed playEffect() may be passed here: it is recorded, but neither reaches
    // the backend nor opens one.
    if (id != kInvalidEffectId)
        backend().stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    recordCall("stopAllEffects");
    backend().stopAllEffects();
}

void AudioEngine::pauseAllEffects() {
    recordCall("pauseAllEffects");
    backend().pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    recordCall("resumeAllEffects");
    backend().resumeAllEffects();
}

void AudioEngine::unloadEffect(const std::string& file) {
    recordCall("unloadEffect", {{"file", file}});
    // Forgetting an earlier failure lets the next play or preload read the file again, even though
    // there is no handle to free.
    unloadable_.erase(file);
    const auto known = effects_.find(file);
    if (known == effects_.end())
        return;
    // The handle is read through the iterator, so the entry may be erased only after this call.
    backend().unloadEffect(known->second);
    effects_.erase(known);
}

void AudioEngine::setEffectsVolume(double volume) {
    recordCall("setEffectsVolume", {{"volume", volume}});
    // The fallback is the volume now in force, so a value that is not a number changes nothing,
    // while 1.7 becomes 1.0.
    effectsVolume_ = clampOr(volume, 0.0, 1.0, effectsVolume_);
    backend().setEffectsVolume(effectsVolume_);
}

// Background music ----------------------------------------------------------------------------

bool AudioEngine::preloadBackgroundMusic(const std::string& file) {
    recordCall("preloadBackgroundMusic", {{"file", file}});
    return music(file) != 0;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    recordCall("playBackgroundMusic", {{"file", file}, {"loop", loop}});
    const int handle = music(file);
    // A handle of 0 was already logged by handleFor(), so just a refusal by the backend is logged
    // here. In the first case playMusic() is not reached and music already playing goes on.
    if (handle != 0 && !backend().playMusic(handle, loop)) {
        Log::writef("Cannot play background music \"%s\"", file.c_str());
    }
}

void AudioEngine::stopBackgroundMusic() {
    recordCall("stopBackgroundMusic");
    backend().stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    recordCall("pauseBackgroundMusic");
    backend().pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    recordCall("resumeBackgroundMusic");
    backend().resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() {
    // Asked before recording, unlike the other calls, because the answer is part of the event.
    const bool playing = backend().isMusicPlaying();
    recordCall("isBackgroundMusicPlaying", {{"playing", playing}});
    return playing;
}

void AudioEngine::setBackgroundMusicVolume(double volume) {
    recordCall("setBackgroundMusicVolume", {{"volume", volume}});
    musicVolume_ = clampOr(volume, 0.0, 1.0, musicVolume_);
    backend().setMusicVolume(musicVolume_);
}

// Both ----------------------------------------------------------------------------------------

void AudioEngine::pauseAll() {
    recordCall("pauseAll");
    backend().pauseAllEffects();
    backend().pauseMusic();
}

void AudioEngine::resumeAll() {
    recordCall("resumeAll");
    backend().resumeAllEffects();
    backend().resumeMusic();
}

void AudioEngine::end() {
    recordCall("end");
    // Tests the pointer instead of calling backend(), which would open a sound system just to
    // close it.
    if (backend_) {
        backend_->stopAllEffects();
        backend_->stopMusic();
        for (const auto& [file, handle] : effects_)
            backend_->unloadEffect(handle);
        for (const auto& [file, handle] : musics_)
            backend_->unloadMusic(handle);
    }
    // Handles mean something only to the backend that gave them out, so both maps are emptied
    // along with it.
    backend_.reset();
    effects_.clear();
    musics_.clear();
    unloadable_.clear();
    effectsVolume_ = 1.0;
    musicVolume_ = 1.0;
}

}  // namespace engine
