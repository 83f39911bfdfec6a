/*
 * Plays sound effects and music through SDL_mixer, handing out integer handles for loaded sounds
 * and voice numbers for playing ones, with 0 meaning failure. Effects are decoded whole when
 * loaded and mixed on a fixed set of channels, while music is streamed on SDL_mixer's separate
 * music channel. `channels_` runs parallel to the mixer's channels and remembers each one's gain
 * and voice, so that volume changes and stops reach the right sound. The destructor undoes what
 * `open` started, in reverse order.
 */
#include "engine/platform/sdl/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kMixChannels = 32;
constexpr int kBufferFrames = 1024;

// The key of a resampled copy: the pitch in thousandths.
int pitchKey(double pitch) {
    // A pitch of 1.2504 gives 1250, so pitches that round to the same thousandth share one copy.
    return static_cast<int>(std::lround(pitch * 1000));
}

// Interleaved signed 16-bit frames played `pitch` times as fast, by linear interpolation.
std::vector<int16_t> resample(const int16_t* samples, size_t frames, int channels, double pitch) {
    // The pitch must be above 0. At pitch 2, 100 frames become 50; with no frames the loop below
    // never runs, so `frames - 1` cannot wrap.
    const size_t outFrames = static_cast<size_t>(static_cast<double>(frames) / pitch);
    std::vector<int16_t> out(outFrames * channels);
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * pitch;
        // At pitch 1.5 output frame 3 falls at 4.5, halfway between frames 4 and 5. Past the last
        // frame both indices stay on it, so at pitch 0.5 the end is repeated rather than read
        // beyond.
        const size_t from = std::min(static_cast<size_t>(at), frames - 1);
        const size_t to = std::min(from + 1, frames - 1);
        const double t = at - static_cast<double>(from);
        for (int c = 0; c < channels; ++c) {
            const double a = samples[from * channels + c];
            const double b = samples[to * channels + c];
            out[i * channels + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

}  // namespace

// The owners of SDL_mixer's objects are nested here, not in the anonymous namespace: these
// types have linkage, so their members' types must too.
struct SdlMixerAudioBackend::Effect {
    struct ChunkDeleter {
        void operator()(Mix_Chunk* owned) const { Mix_FreeChunk(owned); }
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    // A copy played at another speed; Mix_Chunk points into samples.
    struct Pitched {
        // Declared before the chunk so that it is destroyed after it: the chunk never outlives its
        // samples.
        std::vector<int16_t> samples;
        ChunkPtr chunk;
    };
    ChunkPtr chunk;
    std::map<int, Pitched> pitched;
};

struct SdlMixerAudioBackend::Music {
    struct Deleter {
        void operator()(Mix_Music* owned) const { Mix_FreeMusic(owned); }
    };
    // Declared before `music` for the same reason: Mix_FreeMusic runs while the bytes still exist.
    std::vector<uint8_t> bytes;  // the music streams from these
    std::unique_ptr<Mix_Music, Deleter> music;
};

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = std::string("cannot start SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    // A decoder that does not load is no failure here; the result tells only whether Mix_Quit is
    // owed later.
    const int mixFlags = Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // No format changes allowed: SDL converts, so effects are always 16-bit samples.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
        *error = std::string("cannot open an audio device: ") + Mix_GetError();
        // No backend exists yet whose destructor could clean up, so the steps above are undone by
        // hand.
        if (mixFlags)
            Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int outputChannels = 0;
    // The channel count is needed later to turn a chunk's length in bytes into frames.
    Mix_QuerySpec(&frequency, &format, &outputChannels);
    Mix_AllocateChannels(kMixChannels);
    return std::unique_ptr<SdlMixerAudioBackend>(
        new SdlMixerAudioBackend(outputChannels, mixFlags));
}

SdlMixerAudioBackend::SdlMixerAudioBackend(int outputChannels, int mixFlags)
    : outputChannels_(outputChannels), mixFlags_(mixFlags), channels_(kMixChannels) {}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Playback stops first, then the sounds are freed while the mixer is still open, and only then
    // is the device closed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    effects_.clear();
    musics_.clear();
    Mix_CloseAudio();
    if (mixFlags_)
        Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Effects -------------------------------------------------------------------------------------

int SdlMixerAudioBackend::loadEffect(const std::vector<uint8_t>& bytes, std::string* error) {
    // The stream does not copy the bytes, but Mix_LoadWAV_RW decodes them all before it returns,
    // so the caller may drop them afterwards. The 1 makes it close the stream, on failure too.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Effect::ChunkPtr chunk(source ? Mix_LoadWAV_RW(source, 1) : nullptr);
    if (!chunk) {
        *error = std::string("cannot decode the sound: ") + Mix_GetError();
        return 0;
    }
    auto effect = std::make_unique<Effect>();
    effect->chunk = std::move(chunk);
    // The counter is shared with loadMusic, so an effect and a piece of music do not get the same
    // handle.
    effects_.emplace(++lastHandle_, std::move(effect));
    return lastHandle_;
}

void SdlMixerAudioBackend::unloadEffect(int effect) {
    // Mix_FreeChunk stops any channel still playing the chunk, pitched copies included.
    effects_.erase(effect);
}

int SdlMixerAudioBackend::playEffect(int effect, const EffectSettings& settings) {
    const auto found = effects_.find(effect);
    if (found == effects_.end())
        return 0;
    Effect& sound = *found->second;
    Mix_Chunk* chunk = sound.chunk.get();
    const int key = pitchKey(settings.pitch);
    // At 1000 the sound plays at its own speed and needs no copy. Other pitches are resampled on
    // first use and kept until the effect is unloaded.
    if (key != 1000 && chunk->alen > 0) {
        auto pitched = sound.pitched.find(key);
        if (pitched == sound.pitched.end()) {
            // With two channels a frame is 4 bytes, so 176400 bytes are 44100 frames, one second
            // at the requested rate.
            const size_t frames = chunk->alen / (sizeof(int16_t) * outputChannels_);
            Effect::Pitched copy;
            // Resampled at the rounded pitch, so the copy does not depend on which of the pitches
            // sharing the key came first.
            copy.samples = resample(reinterpret_cast<const int16_t*>(chunk->abuf), frames,
                                    outputChannels_, key / 1000.0);
            copy.chunk.reset(
                Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(copy.samples.data()),
                                  static_cast<Uint32>(copy.samples.size() * sizeof(int16_t))));
            // Moving the vector keeps its buffer where it is, so the chunk's pointer into it stays
            // valid.
            pitched = sound.pitched.emplace(key, std::move(copy)).first;
        }
        // If the chunk could not be made, the sound plays at its original speed.
        if (pitched->second.chunk)
            chunk = pitched->second.chunk.get();
    }
    // Volume and panning go on the free channel before it starts, so no sample plays without.
    const int channel = Mix_GroupAvailable(-1);
    // With all channels busy the new effect is dropped; no playing one is cut off for it.
    if (channel < 0)
        return 0;
    channels_[channel].gain = settings.gain;
    applyVolume(channel);
    // Panning only lowers the far side: 0 gives 255 and 255, 0.5 gives 128 and 255, and -1 gives
    // 255 and 0.
    const double pan = settings.pan;
    const auto left = static_cast<Uint8>(std::lround(255 * std::clamp(1.0 - pan, 0.0, 1.0)));
    const auto right = static_cast<Uint8>(std::lround(255 * std::clamp(1.0 + pan, 0.0, 1.0)));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, chunk, settings.loop ? -1 : 0) < 0)
        return 0;
    // Voices are numbered apart from channels because channels are reused: a late stop for a
    // finished voice cannot hit the sound that took over its channel.
    channels_[channel].voice = ++lastVoice_;
    return lastVoice_;
}

void SdlMixerAudioBackend::stopEffect(int voice) {
    for (size_t channel = 0; channel < channels_.size(); ++channel) {
        if (channels_[channel].voice == voice) {
            Mix_HaltChannel(static_cast<int>(channel));
            channels_[channel].voice = 0;
        }
    }
}

void SdlMixerAudioBackend::stopAllEffects() {
    // The voice numbers stay in `channels_`; stopping one of them later only halts an idle
    // channel.
    Mix_HaltChannel(-1);
}

void SdlMixerAudioBackend::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlMixerAudioBackend::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlMixerAudioBackend::setEffectsVolume(double volume) {
    effectsVolume_ = volume;
    // Idle channels are set too, which does no harm: playEffect sets the volume again before it
    // starts a sound.
    for (size_t channel = 0; channel < channels_.size(); ++channel) {
        applyVolume(static_cast<int>(channel));
    }
}

void SdlMixerAudioBackend::applyVolume(int channel) const {
    // Gain 0.5 at effects volume 0.5 gives 32 of 128. The product must not be negative, because
    // Mix_Volume takes a negative value as a query and changes nothing.
    Mix_Volume(channel, static_cast<int>(std::lround(channels_[channel].gain * effectsVolume_ *
                                                     MIX_MAX_VOLUME)));
}

// Music ---------------------------------------------------------------------------------------

int SdlMixerAudioBackend::loadMusic(std::vector<uint8_t> bytes, std::string* error) {
    auto music = std::make_unique<Music>();
    // The bytes move to their final place before the stream is opened on them, since SDL_mixer
    // goes on reading them during playback.
    music->bytes = std::move(bytes);
    SDL_RWops* source =
        SDL_RWFromConstMem(music->bytes.data(), static_cast<int>(music->bytes.size()));
    music->music.reset(source ? Mix_LoadMUS_RW(source, 1) : nullptr);
    if (!music->music) {
        *error = std::string("cannot decode the music: ") + Mix_GetError();
        return 0;
    }
    musics_.emplace(++lastHandle_, std::move(music));
    return lastHandle_;
}

void SdlMixerAudioBackend::unloadMusic(int music) {
    // Mix_FreeMusic stops the music first if it is playing.
    musics_.erase(music);
}

bool SdlMixerAudioBackend::playMusic(int music, bool loop) {
    const auto found = musics_.find(music);
    if (found == musics_.end())
        return false;
    // There is one music channel, so this replaces whatever music was playing.
    return Mix_PlayMusic(found->second->music.get(), loop ? -1 : 0) == 0;
}

void SdlMixerAudioBackend::stopMusic() {
    Mix_HaltMusic();
}

void SdlMixerAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

bool SdlMixerAudioBackend::isMusicPlaying() const {
    // Paused music still counts as playing.
    return Mix_PlayingMusic() != 0;
}

void SdlMixerAudioBackend::setMusicVolume(double volume) {
    // As for effects, a negative volume would only query; 0.5 gives 64.
    Mix_VolumeMusic(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

}  // namespace engine
