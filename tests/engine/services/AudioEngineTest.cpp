/*
 * Drives the audio engine singleton on a silent backend and on a mock, and the SDL_mixer backend
 * directly. The engine tests read the stage's event log, where "audio" events hold the calls made
 * and "log" events the messages about failures. The engine gets its backend from a factory when it
 * opens one, so a test that wants another backend calls end() and sets the factory before its next
 * sound. The SDL_mixer tests choose a driver through environment variables, which must be set
 * before the backend opens, and judge sounds by the samples written to a file.
 */
#include "engine/services/AudioEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/EventLog.h"
#include "engine/platform/sdl/SdlMixerAudioBackend.h"
#include "engine/services/AudioBackend.h"
#include "tests/support/NonFinite.h"
#include "tests/support/StageFixture.h"

namespace engine {
namespace {

using testsupport::kInf;
using testsupport::kNan;

using ::testing::_;
using ::testing::DoAll;
using ::testing::IsEmpty;
using ::testing::NiceMock;
using ::testing::Not;
using ::testing::Return;
using ::testing::SaveArg;

// Gives an empty vector when the file cannot be opened, so a missing resource shows up as a failed
// load in the caller.
std::vector<uint8_t> resourceBytes(const std::string& name) {
    std::ifstream in(std::string(GLIMMER_SOURCE_DIR) + "/Resources/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loading and playing answer with an id, where 0 means failure, and playMusic() with a bool.
// Without set defaults gmock would answer 0 and false, which the engine would take for a backend
// that fails.
class MockAudioBackend : public AudioBackend {
public:
    MOCK_METHOD(int, loadEffect, (const std::vector<uint8_t>&, std::string*), (override));
    MOCK_METHOD(void, unloadEffect, (int), (override));
    MOCK_METHOD(int, playEffect, (int, const EffectSettings&), (override));
    MOCK_METHOD(void, stopEffect, (int), (override));
    MOCK_METHOD(void, stopAllEffects, (), (override));
    MOCK_METHOD(void, pauseAllEffects, (), (override));
    MOCK_METHOD(void, resumeAllEffects, (), (override));
    MOCK_METHOD(void, setEffectsVolume, (double), (override));
    MOCK_METHOD(int, loadMusic, (std::vector<uint8_t>, std::string*), (override));
    MOCK_METHOD(void, unloadMusic, (int), (override));
    MOCK_METHOD(bool, playMusic, (int, bool), (override));
    MOCK_METHOD(void, stopMusic, (), (override));
    MOCK_METHOD(void, pauseMusic, (), (override));
    MOCK_METHOD(void, resumeMusic, (), (override));
    MOCK_METHOD(bool, isMusicPlaying, (), (const, override));
    MOCK_METHOD(void, setMusicVolume, (double), (override));
};

// A headless stage (silent backend, active event log) with Resources/ on the search path.
class AudioEngineTest : public testsupport::StageFixture {
protected:
    void TearDown() override {
        // The engine is a singleton and outlives the test, so a factory left in place would serve
        // the next test's opening too.
        audio().setBackendFactory(nullptr);
        StageFixture::TearDown();
    }

    static AudioEngine& audio() { return AudioEngine::instance(); }

    // The backend of the next opening; the engine owns it. Starts with an empty event log.
    MockAudioBackend& useMockBackend() {
        // A nice mock stays quiet about calls a test has no expectation for, such as the volumes
        // or the clean-up in end().
        auto mock = std::make_unique<NiceMock<MockAudioBackend>>();
        // Taken before ownership moves to the factory and then to the engine. The reference is
        // good only until the engine frees the backend, which end() does.
        MockAudioBackend& backend = *mock;
        ON_CALL(backend, loadEffect).WillByDefault(Return(1));
        ON_CALL(backend, loadMusic).WillByDefault(Return(1));
        ON_CALL(backend, playEffect).WillByDefault(Return(1));
        ON_CALL(backend, playMusic).WillByDefault(Return(true));
        // Closes the backend in use, so that the next call that needs one asks the factory. It
        // also puts both volumes back to 1.0.
        audio().end();
        // std::function needs a callable that can be copied, and a lambda holding a unique_ptr
        // cannot be. The shared pointer around it makes the lambda copyable while the mock keeps a
        // single owner.
        auto pending = std::make_shared<std::unique_ptr<AudioBackend>>(std::move(mock));
        // Hands the mock over once; a second opening would receive a null pointer.
        audio().setBackendFactory([pending](std::string*) { return std::move(*pending); });
        // The end() above is recorded as well, so the log is emptied after it.
        harness->events().clear();
        return backend;
    }

    std::vector<Event> audioEvents() const { return harness->events().eventsOfKind("audio"); }

    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        for (const Event& e : harness->events().eventsOfKind("log"))
            lines.push_back(e.text("text"));
        return lines;
    }
};

TEST_F(AudioEngineTest, EveryCallIsRecordedWithItsArguments) {
    // The cases run in this order on one engine and depend on it: music is reported as not playing
    // before playBackgroundMusic() and as playing after it, even past a pause and a resume.
    const struct {
        std::function<void()> call;
        // Compared as a whole, so the order of the fields and the type of each value count: an id
        // is recorded as int64_t, a volume as double.
        EventFields recorded;
    } cases[] = {
        {[] { audio().preloadEffect("Click.mp3"); },
         {{"call", "preloadEffect"}, {"file", "Click.mp3"}}},
        {[] { audio().playEffect("Click.mp3"); },  // the game's click
         {{"call", "playEffect"},
          {"file", "Click.mp3"},
          {"loop", false},
          {"pitch", 1.0},
          {"pan", 0.0},
          {"gain", 1.0}}},
        {[] { audio().playEffect("correct.mp3", true, 1.5, -0.25, 0.5); },
         {{"call", "playEffect"},
          {"file", "correct.mp3"},
          {"loop", true},
          {"pitch", 1.5},
          {"pan", -0.25},
          {"gain", 0.5}}},
        {[] { audio().stopEffect(7); }, {{"call", "stopEffect"}, {"id", int64_t{7}}}},
        {[] { audio().stopAllEffects(); }, {{"call", "stopAllEffects"}}},
        {[] { audio().pauseAllEffects(); }, {{"call", "pauseAllEffects"}}},
        {[] { audio().resumeAllEffects(); }, {{"call", "resumeAllEffects"}}},
        {[] { audio().unloadEffect("wrong.mp3"); },
         {{"call", "unloadEffect"}, {"file", "wrong.mp3"}}},
        {[] { audio().setEffectsVolume(0.5); }, {{"call", "setEffectsVolume"}, {"volume", 0.5}}},
        {[] { audio().preloadBackgroundMusic("music.mp3"); },
         {{"call", "preloadBackgroundMusic"}, {"file", "music.mp3"}}},
        {[] { audio().isBackgroundMusicPlaying(); },
         {{"call", "isBackgroundMusicPlaying"}, {"playing", false}}},
        {[] { audio().playBackgroundMusic("music.mp3", false); },
         {{"call", "playBackgroundMusic"}, {"file", "music.mp3"}, {"loop", false}}},
        {[] { audio().pauseBackgroundMusic(); }, {{"call", "pauseBackgroundMusic"}}},
        {[] { audio().resumeBackgroundMusic(); }, {{"call", "resumeBackgroundMusic"}}},
        {[] { audio().isBackgroundMusicPlaying(); },
         {{"call", "isBackgroundMusicPlaying"}, {"playing", true}}},
        {[] { audio().stopBackgroundMusic(); }, {{"call", "stopBackgroundMusic"}}},
        {[] { audio().setBackgroundMusicVolume(0.25); },
         {{"call", "setBackgroundMusicVolume"}, {"volume", 0.25}}},
        {[] { audio().pauseAll(); }, {{"call", "pauseAll"}}},
        {[] { audio().resumeAll(); }, {{"call", "resumeAll"}}},
        {[] { audio().end(); }, {{"call", "end"}}},
    };
    for (const auto& c : cases) {
        harness->events().clear();
        c.call();
        const std::vector<Event> events = audioEvents();
        // Exactly one event a call: a call such as pauseAll() that does its work through other
        // calls must not record those too.
        ASSERT_EQ(events.size(), 1u) << std::get<std::string>(c.recorded[0].second);
        EXPECT_EQ(events[0].fields, c.recorded) << events[0].toJson();
    }
    // gtest evaluates the message only when the expectation fails, that is when there is a line
    // for front() to return.
    EXPECT_TRUE(logLines().empty()) << logLines().front();
}

TEST_F(AudioEngineTest, AFileIsLoadedOnceAndPlaysFromMemoryAfterwards) {
    MockAudioBackend& backend = useMockBackend();
    // WillOnce makes a second load fail the test, so the preload and both plays have to share
    // effect 5. The matcher checks that the file's bytes reach the backend.
    EXPECT_CALL(backend, loadEffect(Not(IsEmpty()), _)).WillOnce(Return(5));
    EXPECT_CALL(backend, playEffect(5, _)).WillOnce(Return(11)).WillOnce(Return(12));
    EXPECT_CALL(backend, loadMusic(Not(IsEmpty()), _)).WillOnce(Return(6));
    // The plays below leave out the loop argument, so the false here also checks its default.
    EXPECT_CALL(backend, playMusic(6, false)).Times(2);

    EXPECT_TRUE(audio().preloadEffect("correct.mp3"));
    EXPECT_EQ(audio().playEffect("correct.mp3"), 11);
    EXPECT_EQ(audio().playEffect("correct.mp3"), 12) << "each play has its own id";
    EXPECT_TRUE(audio().preloadBackgroundMusic("music.mp3"));
    audio().playBackgroundMusic("music.mp3");
    audio().playBackgroundMusic("music.mp3");
}

TEST_F(AudioEngineTest, UnloadingAnEffectFreesItAndItsNextPlayLoadsItAgain) {
    MockAudioBackend& backend = useMockBackend();
    // Different ids for the two loads show which one a later call refers to.
    EXPECT_CALL(backend, loadEffect).WillOnce(Return(3)).WillOnce(Return(4));
    // Expected exactly once, so the second unloadEffect() below must not reach the backend.
    EXPECT_CALL(backend, unloadEffect(3));
    // The play has to use the newly loaded effect 4 and not the freed 3.
    EXPECT_CALL(backend, playEffect(4, _));

    audio().preloadEffect("Click.mp3");
    audio().unloadEffect("Click.mp3");
    audio().unloadEffect("Click.mp3");  // no longer loaded: nothing to free
    audio().playEffect("Click.mp3");
    ::testing::Mock::VerifyAndClearExpectations(&backend);  // before end() frees the rest
}

TEST_F(AudioEngineTest, SettingsOutOfRangeAreClampedBeforeTheyReachTheBackend) {
    const struct {
        double pitch, pan, gain;
        // What the backend must receive. Pitch is held to 0.5 to 2, so 3.0 becomes 2.0 and 0.1
        // becomes 0.5; pan to -1 to 1, so -5.0 becomes -1.0; gain to 0 to 1, so 7.0 becomes 1.0. A
        // NaN pitch becomes 1.0 and a NaN pan 0.0, their defaults.
        double playedPitch, playedPan, playedGain;
    } cases[] = {
        {1.0, 0.0, 1.0, 1.0, 0.0, 1.0},  {0.75, -0.5, 0.25, 0.75, -0.5, 0.25},
        {3.0, 2.0, 7.0, 2.0, 1.0, 1.0},  {0.1, -5.0, -1.0, 0.5, -1.0, 0.0},
        {-1.0, 0.0, 0.0, 0.5, 0.0, 0.0}, {kNan, kNan, kInf, 1.0, 0.0, 1.0},
    };
    MockAudioBackend& backend = useMockBackend();
    for (const auto& c : cases) {
        AudioBackend::EffectSettings played;
        // gmock tries the newest expectation first, so the call of this round fills this round's
        // variable and not one from a round before.
        EXPECT_CALL(backend, playEffect(_, _)).WillOnce(DoAll(SaveArg<1>(&played), Return(1)));
        audio().playEffect("Click.mp3", true, c.pitch, c.pan, c.gain);
        EXPECT_TRUE(played.loop);
        EXPECT_EQ(played.pitch, c.playedPitch) << "pitch " << c.pitch;
        EXPECT_EQ(played.pan, c.playedPan) << "pan " << c.pan;
        EXPECT_EQ(played.gain, c.playedGain) << "gain " << c.gain;
    }
}

TEST_F(AudioEngineTest, VolumesAreClampedAndGivenToEachNewBackend) {
    const struct {
        double set;
        // The range is 0 to 1. NaN turns into silence here, while a NaN pitch turns into its
        // default.
        double kept;
    } cases[] = {{0.5, 0.5}, {2.0, 1.0}, {-1.0, 0.0}, {std::nan(""), 0.0}};
    for (const auto& c : cases) {
        audio().setEffectsVolume(c.set);
        audio().setBackgroundMusicVolume(c.set);
        EXPECT_EQ(audio().effectsVolume(), c.kept) << c.set;
        EXPECT_EQ(audio().backgroundMusicVolume(), c.kept) << c.set;
    }

    audio().end();
    EXPECT_EQ(audio().effectsVolume(), 1.0) << "end() starts over";
    audio().setEffectsVolume(0.5);
    audio().setBackgroundMusicVolume(0.25);
    MockAudioBackend& backend = useMockBackend();  // ends the silent backend first
    // useMockBackend() calls end(), which resets the volumes to 1.0, so both are set again now
    // that the mock is next in line.
    audio().setEffectsVolume(0.5);
    audio().setBackgroundMusicVolume(0.25);
    ::testing::Mock::VerifyAndClearExpectations(&backend);
    // With earlier calls cleared away, this asks for one call carrying exactly the new value.
    EXPECT_CALL(backend, setEffectsVolume(0.75));
    audio().setEffectsVolume(0.75);
}

TEST_F(AudioEngineTest, AFileThatCannotBeLoadedIsNamedOnceAndPlaysNothing) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("glimmer-audio-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/empty.mp3").close();
    // The temporary folder joins the search path so that "empty.mp3" is found and fails for being
    // empty, not for being missing.
    FileUtils::instance().setSearchPaths({std::string(GLIMMER_SOURCE_DIR) + "/Resources", folder});

    const struct {
        const char* what;
        std::function<bool()> call;  // whether something was loaded or plays
        // Each case has its own file where the same problem could be reported twice. A failure is
        // told once a file, so a second case on "missing.mp3" would find no line in its emptied
        // log.
        const char* file;
        const char* problem;
    } cases[] = {
        {"play a missing effect",
         [] { return audio().playEffect("missing.mp3") != AudioEngine::kInvalidEffectId; },
         "missing.mp3", "not found in the search path"},
        {"preload a missing effect", [] { return audio().preloadEffect("gone.wav"); }, "gone.wav",
         "not found in the search path"},
        {"play an empty effect",
         [] { return audio().playEffect("empty.mp3") != AudioEngine::kInvalidEffectId; },
         "empty.mp3", "the file is empty"},
        {"preload missing music", [] { return audio().preloadBackgroundMusic("nomusic.mp3"); },
         "nomusic.mp3", "not found in the search path"},
        {"play missing music",
         [] {
             // This call reports no result of its own, so the case asks whether music plays
             // afterwards.
             audio().playBackgroundMusic("silence.mp3", true);
             return audio().isBackgroundMusicPlaying();
         },
         "silence.mp3", "not found in the search path"},
    };
    for (const auto& c : cases) {
        harness->events().clear();
        EXPECT_FALSE(c.call()) << c.what;
        // The repeated call must fail like the first but add no line, which the count of one below
        // checks.
        EXPECT_FALSE(c.call()) << c.what << ", again";
        const std::vector<std::string> lines = logLines();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NE(lines[0].find(c.file), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.problem), std::string::npos) << lines[0];
    }
    std::filesystem::remove_all(folder);
}

TEST_F(AudioEngineTest, ABackendThatCannotDecodeAFileHasItsReasonLogged) {
    MockAudioBackend& backend = useMockBackend();
    // Fails once with a reason and id 0. WillOnce also means that the second playEffect() must not
    // hand the file to the backend again.
    EXPECT_CALL(backend, loadEffect).WillOnce([](const std::vector<uint8_t>&, std::string* e) {
        *e = "cannot decode the sound: unknown format";
        return 0;
    });
    // A file that failed to load has no effect id to play, so the backend must not be asked to
    // play one.
    EXPECT_CALL(backend, playEffect).Times(0);

    EXPECT_EQ(audio().playEffect("wrong.mp3"), AudioEngine::kInvalidEffectId);
    EXPECT_EQ(audio().playEffect("wrong.mp3"), AudioEngine::kInvalidEffectId);
    EXPECT_THAT(logLines(),
                ::testing::ElementsAre("Cannot load sound effect \"wrong.mp3\": cannot decode the "
                                       "sound: unknown format"));
}

TEST_F(AudioEngineTest, TheHeadlessBackendTellsTruthfullyWhetherMusicPlays) {
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    ASSERT_TRUE(audio().preloadBackgroundMusic("music.mp3"));
    EXPECT_FALSE(audio().isBackgroundMusicPlaying()) << "preloading starts nothing";

    audio().playBackgroundMusic("music.mp3", false);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    harness->advance(10);  // the silent backend knows no length: the music goes on
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying()) << "paused music counts as playing";
    audio().resumeBackgroundMusic();
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    audio().playBackgroundMusic("music.mp3", true);
    audio().end();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying()) << "end() stops it";

    // Runs after end(), so it also shows that the engine opens a backend again when it is next
    // needed.
    const int first = audio().playEffect("Click.mp3");
    const int second = audio().playEffect("Click.mp3");
    EXPECT_NE(first, AudioEngine::kInvalidEffectId);
    EXPECT_NE(second, AudioEngine::kInvalidEffectId);
    EXPECT_NE(first, second);
    EXPECT_TRUE(logLines().empty()) << logLines().front();
}

TEST_F(AudioEngineTest, WithoutADeviceTheGameGoesOnSilentlyAndSaysSoOnce) {
    // The stage's backend has to go first, or the failing factory would not be asked.
    audio().end();
    audio().setBackendFactory([](std::string* error) -> std::unique_ptr<AudioBackend> {
        *error = "no device in this test";
        return nullptr;
    });
    harness->events().clear();

    // A valid id although no device opened: the engine goes on with a backend that makes no sound
    // but still keeps track of what plays.
    EXPECT_NE(audio().playEffect("Click.mp3"), AudioEngine::kInvalidEffectId);
    audio().playBackgroundMusic("music.mp3");
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().stopAllEffects();

    const std::vector<std::string> lines = logLines();
    // One line for all the calls above, so the failed opening is not reported again by each of
    // them.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no device in this test"), std::string::npos) << lines[0];
    // The four are playEffect, playBackgroundMusic, isBackgroundMusicPlaying and stopAllEffects.
    // The end() came before the log was emptied.
    EXPECT_EQ(audioEvents().size(), 4u) << "the calls are still recorded";
}

// Sets environment variables for its lifetime and puts the old values back.
class EnvironmentOverride final {
public:
    // Keeps the name as a pointer without copying it, so it must outlive this object, as a string
    // literal does.
    void set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        // The old value is copied before setenv(), which may invalidate the pointer from getenv().
        // An empty optional marks a variable that was not set, as opposed to one set to an empty
        // string.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentOverride() {
        // Goes backwards so that a name set twice ends at its first value. If X was unset and then
        // set to "a" and to "b", the saved values are none and "a"; restoring "a" and then none
        // leaves X unset again.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first, it->second->c_str(), 1);
            } else {
                unsetenv(it->first);
            }
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The SDL_mixer backend on SDL's "disk" driver, which writes the mixed output (interleaved
// signed 16-bit stereo) to a file.
class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    // 44100 frames of two 2-byte samples: 176400 bytes a second.
    static constexpr size_t kBytesPerSecond = 44100 * 2 * sizeof(int16_t);

    struct Output {
        std::vector<int16_t> samples;
        // Channel 0 is the left one and 1 the right. Samples alternate between them, so the loop
        // starts at the channel's number and steps by two. No samples give a peak of 0.
        int peak(int channel) const {
            int peak = 0;
            for (size_t i = channel; i < samples.size(); i += 2)
                peak = std::max(peak, std::abs(int{samples[i]}));
            return peak;
        }
        // Frames from the first to the last one louder than a whisper.
        size_t soundingFrames() const {
            // Starting past the end and at 0 leaves first behind last when nothing is loud enough,
            // which gives 0 frames below.
            size_t first = samples.size();
            size_t last = 0;
            for (size_t i = 0; i < samples.size(); ++i) {
                if (std::abs(int{samples[i]}) > 64) {
                    first = std::min(first, i);
                    last = i;
                }
            }
            // The positions count samples of both channels, hence the halving: loud from 1000 to
            // 9000 makes 4000 frames.
            return first < last ? (last - first) / 2 : 0;
        }
    };

    // Opens the backend on the disk driver, lets `play` start sounds, lets the device write
    // `seconds` more of output, hands the backend to `after`, closes it and returns what was
    // written.
    static Output record(const std::function<void(SdlMixerAudioBackend&)>& play, double seconds,
                         const std::function<void(SdlMixerAudioBackend&)>& after = nullptr) {
        // Every recording of this process uses the same path, which is why the file is removed at
        // the end and recordings cannot overlap.
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("glimmer-disk-audio-" + std::to_string(getpid()) + ".raw"))
                                     .string();
        {
            // Declared before the backend, so it is destroyed after it: the variables stay set
            // from the opening until the device is closed.
            EnvironmentOverride environment;
            environment.set("SDL_AUDIODRIVER", "disk");
            environment.set("SDL_DISKAUDIOFILE", path);
            environment.set("SDL_DISKAUDIODELAY", "1");
            std::string error;
            std::unique_ptr<SdlMixerAudioBackend> backend = SdlMixerAudioBackend::open(&error);
            if (!backend) {
                ADD_FAILURE() << "cannot open the disk driver: " << error;
                // Samples stay empty and the failure is already noted, so callers still get a
                // result they can examine.
                return {};
            }
            play(*backend);
            // Counted from what is on disk once play() has returned, so time spent loading does
            // not shorten the recording. For 2.0 seconds this adds 352800 bytes.
            const auto wanted = writtenBytes(path) + static_cast<size_t>(seconds * kBytesPerSecond);
            // The device writes faster than real time; the deadline only guards a stuck device.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (writtenBytes(path) < wanted && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // Runs while the backend is still open, so it can ask about the state reached after
            // the wait and stop things.
            if (after)
                after(*backend);
        }
        // Reading starts only after the block above has closed the backend, so the device no
        // longer writes to the file.
        Output output;
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
        // The division drops an odd last byte, so only complete samples are copied.
        output.samples.resize(bytes.size() / sizeof(int16_t));
        std::memcpy(output.samples.data(), bytes.data(), output.samples.size() * sizeof(int16_t));
        std::filesystem::remove(path);
        return output;
    }

    static size_t writtenBytes(const std::string& path) {
        // The overload with an error code does not throw. The file may not exist yet when polling
        // starts, and that counts as 0 bytes.
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        return error ? 0 : static_cast<size_t>(size);
    }

    static int load(SdlMixerAudioBackend& backend, const std::string& file) {
        std::string error;
        const int effect = backend.loadEffect(resourceBytes(file), &error);
        // Does not stop the test: the 0 is returned, and the caller's own check on playing it
        // reports a failure as well.
        EXPECT_NE(effect, 0) << file << ": " << error;
        return effect;
    }
};

TEST_F(SdlMixerAudioBackendTest, AnEffectIsHeardWithItsPanAndGain) {
    // The gap between the two limits is deliberate ground for failure: a peak of 500 counts
    // neither as heard nor as silent.
    constexpr int kLoud = 1000;
    constexpr int kQuiet = 64;
    const struct {
        const char* what;
        double pan, gain;
        bool leftHeard, rightHeard;
    } cases[] = {
        {"centre", 0.0, 1.0, true, true},
        {"hard left", -1.0, 1.0, true, false},
        {"hard right", 1.0, 1.0, false, true},
        {"no gain", 0.0, 0.0, false, false},
    };
    for (const auto& c : cases) {
        const Output output = record(
            [&c](SdlMixerAudioBackend& backend) {
                // Loop and pitch keep their defaults, so the cases differ in pan and gain alone.
                AudioBackend::EffectSettings settings;
                settings.pan = c.pan;
                settings.gain = c.gain;
                EXPECT_NE(backend.playEffect(load(backend, "correct.mp3"), settings), 0);
            },
            2.0);
        // More than two seconds of output must exist. Without this check an empty recording, with
        // its peak of 0, would pass as silence in the "no gain" case.
        ASSERT_GT(output.samples.size(), 2 * kBytesPerSecond / sizeof(int16_t)) << c.what;
        for (const auto& [channel, heard] : {std::pair{0, c.leftHeard}, {1, c.rightHeard}}) {
            const int peak = output.peak(channel);
            EXPECT_TRUE(heard ? peak > kLoud : peak < kQuiet)
                << c.what << ": channel " << channel << " peaks at " << peak;
        }
    }
}

TEST_F(SdlMixerAudioBackendTest, PitchChangesHowLongAnEffectSounds) {
    // Measures how long the same effect sounds at one pitch. The 4 seconds recorded must cover the
    // slowest play to its end, or its length would be cut short.
    auto soundingAt = [](double pitch) {
        return record(
                   [pitch](SdlMixerAudioBackend& backend) {
                       AudioBackend::EffectSettings settings;
                       settings.pitch = pitch;
                       EXPECT_NE(backend.playEffect(load(backend, "correct.mp3"), settings), 0);
                   },
                   4.0)
            .soundingFrames();
    };
    const double normal = static_cast<double>(soundingAt(1.0));
    // At least 0.1 seconds, or 4410 frames, must sound. This also keeps the ratios below from
    // dividing by zero.
    ASSERT_GT(normal, 0.1 * 44100);
    // Twice the pitch plays the samples twice as fast, so the length may be 0.45 to 0.55 of the
    // normal one. Half the pitch, below, allows 1.9 to 2.1.
    EXPECT_NEAR(soundingAt(2.0) / normal, 0.5, 0.05);
    EXPECT_NEAR(soundingAt(0.5) / normal, 2.0, 0.1);
}

TEST_F(SdlMixerAudioBackendTest, MusicPlaysToItsEndUnlessItLoops) {
    for (const bool loop : {false, true}) {
        // The first and last flags start at the opposite of what is expected, so a callback that
        // does not run or returns early fails the test.
        bool playingAfterStart = false;
        bool playingLater = false;
        bool playingAfterStop = true;
        record(
            [&](SdlMixerAudioBackend& backend) {
                std::string error;
                const int music = backend.loadMusic(resourceBytes("Click.mp3"), &error);
                // A failed ASSERT leaves only this lambda; the recording goes on and the flags
                // show the failure.
                ASSERT_NE(music, 0) << error;
                ASSERT_TRUE(backend.playMusic(music, loop));
                playingAfterStart = backend.isMusicPlaying();
            },
            2.0,  // Click.mp3 lasts a fraction of a second
            [&](SdlMixerAudioBackend& backend) {
                // By now the sound has run out, so only looping music still plays.
                playingLater = backend.isMusicPlaying();
                backend.stopMusic();
                playingAfterStop = backend.isMusicPlaying();
            });
        EXPECT_TRUE(playingAfterStart) << "loop " << loop;
        EXPECT_EQ(playingLater, loop) << "loop " << loop;
        EXPECT_FALSE(playingAfterStop) << "loop " << loop;
    }
}

TEST_F(SdlMixerAudioBackendTest, BrokenDataAndMissingDevicesAreReportedNotFatal) {
    {
        // Ends with its own block, so the unknown driver is gone from the environment before the
        // next override is made.
        EnvironmentOverride environment;
        environment.set("SDL_AUDIODRIVER", "no-such-driver");
        std::string error;
        EXPECT_EQ(SdlMixerAudioBackend::open(&error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    EnvironmentOverride environment;
    // SDL's dummy driver opens without sound hardware and discards the output, which is enough to
    // test loading.
    environment.set("SDL_AUDIODRIVER", "dummy");
    std::string error;
    std::unique_ptr<SdlMixerAudioBackend> backend = SdlMixerAudioBackend::open(&error);
    ASSERT_NE(backend, nullptr) << error;
    // Plain text with a few stray bytes, which no decoder should recognise as sound.
    const std::vector<uint8_t> noise = {'n', 'o', 't', ' ', 's', 'o', 'u', 'n', 'd', 0, 1, 2};
    error.clear();
    EXPECT_EQ(backend->loadEffect(noise, &error), 0);
    EXPECT_NE(error.find("cannot decode"), std::string::npos) << error;
    // Emptied so that the message checked next can only come from loadMusic().
    error.clear();
    EXPECT_EQ(backend->loadMusic(noise, &error), 0);
    EXPECT_NE(error.find("cannot decode"), std::string::npos) << error;
    // Both loads above failed, so no effect or music with id 42 exists. An unknown id must be
    // answered with 0 or false, not a crash.
    EXPECT_EQ(backend->playEffect(42, {}), 0) << "an unknown effect plays nothing";
    EXPECT_FALSE(backend->playMusic(42, false));
}

}  // namespace
}  // namespace engine
