/*
 * Tests the shared audio engine without sound hardware or real waiting: effects, music, volumes,
 * pausing, loading and failures. The fixture class hands the engine a null device and keeps a raw
 * pointer to it, so a test can compare the engine's own queries, its snapshot and what the
 * device's voices were told. Tests move time on with Clock::advance, which is how sounds that do
 * not loop reach their end. The engine, clock, log sink and search paths outlive a single test, so
 * SetUp replaces them and TearDown restores or resets them. Voice 0 carries the music and the
 * voices from 1 up carry the effects.
 */
#include "engine/audio/AudioEngine.h"

#include "AudioFixtures.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

using namespace engine;
using namespace audio_test;
namespace fs = std::filesystem;

namespace {

// The engine on a null device the test can look into, driven time, the fixture sounds (and a
// scratch folder) as the search roots, and the warning and error lines captured.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::useDrivenTime();
        std::string pattern = (fs::temp_directory_path() / "audio-test-XXXXXX").string();
        // mkdtemp writes the real name over the X characters, so it needs a writable buffer, and
        // pattern is a usable path only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        // Saved before the calls below overwrite them, so that TearDown can put them back.
        savedPaths_ = FileUtils::getInstance()->getSearchPaths();
        savedOrder_ = FileUtils::getInstance()->getSearchResolutionsOrder();
        FileUtils::getInstance()->setSearchPaths({kFixtures, scratch_});
        FileUtils::getInstance()->setSearchResolutionsOrder({});
        // The sink captures this fixture, so it must be taken out again before the fixture is
        // destroyed.
        Log::setSink([this](LogLevel level, const std::string&, const std::string& text) {
            // Relies on the levels rising with severity. Lines below WARN are dropped, so an empty
            // problems_ means that nothing went wrong, not that nothing was logged.
            if (level >= LogLevel::WARN) {
                problems_.push_back(text);
            }
        });
        // Ends whatever an earlier test left in the engine, so that volumes, loaded sounds and
        // remembered failures start fresh before the new device goes in.
        audio()->end();
        // One voice for the music and kEffectVoices for the effects, which puts the effects on
        // voices 1 to kEffectVoices.
        auto device = std::make_unique<NullAudioDevice>(1 + AudioEngine::kEffectVoices);
        // The pointer has to be taken before the move, which leaves the unique_ptr null. It must
        // not be used once a test has ended the engine or given it another device.
        device_ = device.get();
        audio()->useDevice(std::move(device));
    }
    void TearDown() override {
        // The engine ends first, while the sink, the search paths and the driven clock are still
        // in place, so problems logged on the way out still reach problems_.
        audio()->end();
        Log::setSink(nullptr);
        FileUtils::getInstance()->setSearchPaths(savedPaths_);
        FileUtils::getInstance()->setSearchResolutionsOrder(savedOrder_);
        Clock::useRealTime();
        // With an error_code, remove_all reports a failed removal there instead of throwing out of
        // the teardown.
        std::error_code ignored;
        fs::remove_all(scratch_, ignored);
    }

    static AudioEngine* audio() { return AudioEngine::getInstance(); }
    // Takes a new snapshot on each call, so a State kept in a variable does not follow later
    // changes.
    AudioEngine::State state() { return audio()->snapshot(); }
    // Paused effects are listed too, as nothing here filters on the paused flag. The order is that
    // of the snapshot.
    std::vector<unsigned> playingIds() {
        std::vector<unsigned> ids;
        for (const auto& effect : state().effects) {
            ids.push_back(effect.id);
        }
        return ids;
    }
    // Returns null when the id has no entry. Otherwise the pointer leads into effects_, which each
    // call replaces, so a pointer from an earlier call must not be used after the next one.
    const AudioEngine::EffectState* effect(unsigned id) {
        effects_ = state().effects;
        auto found = std::find_if(effects_.begin(), effects_.end(),
                                  [id](const auto& e) { return e.id == id; });
        return found == effects_.end() ? nullptr : &*found;
    }
    // What the device was told for the effect voices that sound now, in voice order.
    std::vector<NullAudioDevice::Voice> effectVoices() const {
        std::vector<NullAudioDevice::Voice> voices;
        // Starts at 1 to leave out the music voice. The result holds copies, and an index into it
        // counts active voices, so it is not the device's voice number.
        for (int v = 1; v < device_->voiceCount(); ++v) {
            if (device_->isActive(v)) {
                voices.push_back(device_->voice(v));
            }
        }
        return voices;
    }
    const NullAudioDevice::Voice& musicVoice() const { return device_->voice(0); }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    int problemsMentioning(const std::string& text) const {
        return int(std::count_if(problems_.begin(), problems_.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    NullAudioDevice* device_ = nullptr; // owned by the engine
    std::string scratch_;
    // Text of the captured lines in the order they were logged. A test that runs several cases
    // clears it between them.
    std::vector<std::string> problems_;

private:
    // Backing store for the pointer that effect() returns.
    std::vector<AudioEngine::EffectState> effects_;
    std::vector<std::string> savedPaths_;
    std::vector<std::string> savedOrder_;
};

} // namespace

TEST_F(AudioEngineTest, EffectIdsAreNeverZeroAndIncreaseWithEveryPlay) {
    std::vector<unsigned> ids;
    for (int i = 0; i < 5; ++i) {
        // i = 0, 2 and 4 play the stereo tone, 1 and 3 the mono one, so the ids are shown to run
        // on across files.
        ids.push_back(audio()->playEffect(i % 2 ? kMonoTone : kStereoTone));
    }
    // Playing once more after all effects are stopped shows that the numbering does not start over
    // when none is left.
    audio()->stopAllEffects();
    ids.push_back(audio()->playEffect(kMonoTone));
    EXPECT_NE(ids.front(), 0u);
    // is_sorted accepts equal neighbours, so the next check is needed to make the order strict.
    // With a first id other than zero, that also rules out zero for the rest.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "no id given twice";
}

TEST_F(AudioEngineTest, APlayedEffectIsReportedWithItsFileLoopPitchPanAndGain) {
    struct Case {
        const char* what;
        bool loop;
        float pitch, pan, gain;
        // What the snapshot must report. Pitch is held to 0.5 to 2, pan to -1 to 1 and gain to 0
        // to 1, so the row with 9, -7 and 3 comes out as 2, -1 and 1.
        float wantPitch, wantPan, wantGain;
    };
    const Case cases[] = {
        {"defaults", false, 1, 0, 1, 1, 0, 1},
        {"looping, panned left, quieter", true, 1, -0.5f, 0.25f, 1, -0.5f, 0.25f},
        {"pitched up, right", false, 1.5f, 1, 1, 1.5f, 1, 1},
        {"out of range is clamped", true, 9, -7, 3, 2, -1, 1},
        {"too low is clamped", false, 0.1f, 7, -1, 0.5f, 1, 0},
        {"not a number takes the default", false, NAN, NAN, NAN, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unsigned id = audio()->playEffect(kStereoTone, c.loop, c.pitch, c.pan, c.gain);
        ASSERT_NE(id, 0u);
        const AudioEngine::EffectState* e = effect(id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->file, kStereoTone);
        EXPECT_EQ(e->loop, c.loop);
        EXPECT_FLOAT_EQ(e->pitch, c.wantPitch);
        EXPECT_FLOAT_EQ(e->pan, c.wantPan);
        EXPECT_FLOAT_EQ(e->gain, c.wantGain);
        EXPECT_FALSE(e->paused);
        ASSERT_EQ(effectVoices().size(), 1u);
        EXPECT_FLOAT_EQ(effectVoices()[0].pan, c.wantPan) << "the device pans it";
        EXPECT_EQ(effectVoices()[0].loop, c.loop);
        // Without this stop the looping cases would play on, and the next round would find more
        // than one active voice.
        audio()->stopEffect(id);
    }
}

TEST_F(AudioEngineTest, AnEffectThatDoesNotLoopEndsAfterItsDecodedLengthOfClockTime) {
    unsigned once = audio()->playEffect(kStereoTone);
    unsigned looping = audio()->playEffect(kStereoTone, true);
    ASSERT_EQ(effectVoices().size(), 2u);
    // The decoded length is used instead of a plain 1.0 because the two may differ by up to 1024 /
    // 44100, about 23 ms, which is more than the 10 ms margins below.
    double length = effectVoices()[0].sound->seconds();
    EXPECT_NEAR(length, 1.0, 1024.0 / 44100) << "about the tone's one second";

    Clock::advance(length - 0.01);
    EXPECT_TRUE(audio()->isEffectPlaying(once));
    // From 10 ms before the end to 10 ms after it.
    Clock::advance(0.02);
    EXPECT_FALSE(audio()->isEffectPlaying(once));
    EXPECT_EQ(playingIds(), std::vector<unsigned>{looping}) << "the ended one is gone";
    Clock::advance(60);
    EXPECT_TRUE(audio()->isEffectPlaying(looping));
    // Stopping what already ended is harmless and stops nothing else.
    audio()->stopEffect(once);
    EXPECT_EQ(playingIds(), std::vector<unsigned>{looping});
}

TEST_F(AudioEngineTest, APausedEffectHoldsItsPlaceUntilResumed) {
    unsigned id = audio()->playEffect(kStereoTone);
    double length = effectVoices()[0].sound->seconds();
    Clock::advance(0.5);
    audio()->pauseEffect(id);
    EXPECT_FALSE(audio()->isEffectPlaying(id)) << "paused is not playing";
    Clock::advance(30);
    // isEffectPlaying is false for a paused effect and for an ended one, so the entry itself is
    // looked up to tell them apart.
    ASSERT_NE(effect(id), nullptr) << "a paused effect does not run out";
    EXPECT_TRUE(effect(id)->paused);
    audio()->resumeEffect(id);
    EXPECT_TRUE(audio()->isEffectPlaying(id));
    // Half a second was played before the pause and the 30 paused seconds must not count, so this
    // stops 10 ms short of the end.
    Clock::advance(length - 0.5 - 0.01);
    EXPECT_TRUE(audio()->isEffectPlaying(id));
    Clock::advance(0.02);
    EXPECT_FALSE(audio()->isEffectPlaying(id));
}

TEST_F(AudioEngineTest, StoppingAnIdStopsThatEffectOnlyAndUnknownIdsAreIgnored) {
    unsigned a = audio()->playEffect(kMonoTone, true);
    unsigned b = audio()->playEffect(kStereoTone, true);
    unsigned c = audio()->playEffect(kMonoTone, true);
    audio()->stopEffect(b);
    // None of the ids in these calls names a live effect: b is already stopped, 0 is what a failed
    // play returns, and c + 100 lies beyond the ids given so far.
    audio()->stopEffect(b);
    audio()->stopEffect(0);
    audio()->stopEffect(c + 100);
    audio()->pauseEffect(c + 100);
    audio()->resumeEffect(0);
    EXPECT_EQ(playingIds(), (std::vector<unsigned>{a, c}));
    EXPECT_EQ(effectVoices().size(), 2u) << "the device stopped the voice too";

    audio()->stopAllEffects();
    EXPECT_TRUE(playingIds().empty());
    EXPECT_TRUE(effectVoices().empty());
    EXPECT_FALSE(audio()->isEffectPlaying(a));
}

// A run plays a sound at every coin, jump and lane change: once its sounds are loaded, playing
// and stopping them allocates nothing (the name's lookup reuses its buffer, an ended effect's
// entry is kept for the next).
TEST_F(AudioEngineTest, PlayingAndStoppingLoadedEffectsAllocatesNothingOnceWarm) {
    const auto playAndStop = [] {
        const unsigned a = audio()->playEffect(kMonoTone);
        const unsigned b = audio()->playEffect(kStereoTone, true);
        audio()->stopEffect(a);
        audio()->stopEffect(b);
    };
    // The warm-up rounds decode both files and let the engine's storage grow before the counter is
    // read.
    playAndStop();
    playAndStop();
    const long before = allocation_counter::newCalls();
    for (int i = 0; i < 10; ++i)
        playAndStop();
    // Checked before playingIds(), which builds vectors and would add allocations of its own.
    EXPECT_EQ(allocation_counter::newCalls() - before, 0);
    EXPECT_TRUE(playingIds().empty());
}

TEST_F(AudioEngineTest, EffectsVolumeTimesGainReachesPlayingAndLaterEffects) {
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f);
    // Starts before the volume changes and must be updated while it plays: 0.5 * 0.3 = 0.15. The
    // effect played afterwards has gain 1 and gets 0.3.
    audio()->playEffect(kMonoTone, true, 1, 0, 0.5f);
    audio()->setEffectsVolume(0.3f);
    audio()->playEffect(kMonoTone, true, 1, 0, 1);
    std::vector<float> volumes;
    for (const auto& voice : effectVoices()) {
        volumes.push_back(voice.volume);
    }
    // Sorting keeps the check independent of which voice each effect was given.
    std::sort(volumes.begin(), volumes.end());
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_FLOAT_EQ(volumes[0], 0.15f);
    EXPECT_FLOAT_EQ(volumes[1], 0.3f);

    // Pairs of the value set and the value expected back: -1 is raised to 0 and 4 is lowered to 1.
    const std::pair<float, float> settings[] = {{0.5f, 0.5f}, {0, 0}, {-1, 0}, {4, 1}};
    for (auto [set, want] : settings) {
        audio()->setEffectsVolume(set);
        EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), want) << set;
        EXPECT_FLOAT_EQ(state().effectsVolume, want) << set;
    }
    // The last setting above was 4, held to 1, and that is the value which has to survive this
    // call.
    audio()->setEffectsVolume(NAN);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f) << "not a number changes nothing";
}

TEST_F(AudioEngineTest, MusicVolumeReachesThePlayingMusic) {
    // Set before any music plays, so the engine must keep the value and apply it when the music
    // starts. The later calls must reach the voice that is already sounding.
    audio()->setBackgroundMusicVolume(0.3f);
    audio()->playBackgroundMusic(kStereoTone, true);
    EXPECT_FLOAT_EQ(musicVoice().volume, 0.3f);
    audio()->setBackgroundMusicVolume(0);
    EXPECT_FLOAT_EQ(musicVoice().volume, 0.0f);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying()) << "silent music still plays";
    audio()->setBackgroundMusicVolume(2);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(state().musicVolume, 1.0f);
}

TEST_F(AudioEngineTest, LoopingMusicPlaysOnWhileMusicThatDoesNotLoopEnds) {
    audio()->playBackgroundMusic(kMonoTone, true);
    AudioEngine::State s = state();
    EXPECT_EQ(s.musicFile, kMonoTone);
    EXPECT_TRUE(s.musicPlaying);
    EXPECT_TRUE(s.musicLoop);
    EXPECT_TRUE(s.musicLoaded);
    EXPECT_TRUE(musicVoice().loop) << "the device loops it itself, without a gap";
    Clock::advance(100);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());

    audio()->playBackgroundMusic(kStereoTone, false);
    EXPECT_EQ(state().musicFile, kStereoTone);
    EXPECT_FALSE(state().musicLoop);
    // Read after the second play, so this is the length of the stereo tone now on the voice and
    // not that of the looping mono tone before it.
    Clock::advance(musicVoice().sound->seconds() + 0.01);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(state().musicPlaying);
    EXPECT_TRUE(playingIds().empty()) << "the music is no effect";
}

TEST_F(AudioEngineTest, PlayingTheMusicThatPlaysKeepsItGoingAndAnythingElseRestartsIt) {
    audio()->playBackgroundMusic(kStereoTone, true);
    Clock::advance(0.4);
    audio()->playBackgroundMusic(kStereoTone, true);
    // A restart would have put the position back to 0. The small tolerance allows for rounding in
    // the clock sums.
    EXPECT_NEAR(device_->playedSeconds(0), 0.4, 1e-6) << "no restart for the same music";

    audio()->playBackgroundMusic(kStereoTone, false);
    EXPECT_NEAR(device_->playedSeconds(0), 0.0, 1e-6) << "another loop flag starts it again";
    // Moves the position off zero, as a restart could not be seen otherwise.
    Clock::advance(0.2);
    audio()->pauseBackgroundMusic();
    // File and loop flag both match the music in place, so the pause alone is what makes this call
    // start over.
    audio()->playBackgroundMusic(kStereoTone, false);
    EXPECT_NEAR(device_->playedSeconds(0), 0.0, 1e-6) << "a paused music starts again";
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(musicVoice().paused);
}

TEST_F(AudioEngineTest, StoppingTheMusicKeepsItsSoundUnlessAskedToRelease) {
    audio()->preloadBackgroundMusic(kStereoTone);
    EXPECT_EQ(state().loadedMusic, std::vector<std::string>{kStereoTone});
    EXPECT_FALSE(state().musicPlaying) << "preloading plays nothing";
    audio()->playBackgroundMusic(kStereoTone, true);
    EXPECT_EQ(state().decodes, 1u) << "the preloaded sound is used";

    audio()->stopBackgroundMusic(false);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(device_->isActive(0));
    EXPECT_TRUE(state().musicLoaded);
    audio()->playBackgroundMusic(kStereoTone, true);
    // Still 1, because a stop with false keeps the decoded sound for the next play. The release
    // below is what brings the count to 2.
    EXPECT_EQ(state().decodes, 1u);

    audio()->stopBackgroundMusic(true);
    EXPECT_FALSE(state().musicLoaded);
    EXPECT_TRUE(state().loadedMusic.empty());
    // The device holds the sound as well, so an empty list in the engine would not be enough to
    // show that it was released.
    EXPECT_EQ(musicVoice().sound, nullptr) << "the device let go of it too";
    audio()->playBackgroundMusic(kStereoTone, true);
    EXPECT_EQ(state().decodes, 2u) << "released means decoded again";
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, PausedMusicHoldsItsPlaceUntilResumed) {
    audio()->playBackgroundMusic(kStereoTone, false);
    Clock::advance(0.3);
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(state().musicPaused);
    // Far longer than the one-second tone. As this music does not loop, it would have ended if
    // paused time counted.
    Clock::advance(50);
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(state().musicPaused);
    EXPECT_NEAR(device_->playedSeconds(0), 0.3, 1e-6);
}

TEST_F(AudioEngineTest, ResumeAllLetsGoOfWhatPauseAllHeldOnly) {
    audio()->playBackgroundMusic(kMonoTone, true);
    unsigned engine = audio()->playEffect(kMonoTone, true);
    unsigned heldByGame = audio()->playEffect(kStereoTone, true);
    // Paused by its own call before pauseAll, which is the case that resumeAll has to leave alone.
    audio()->pauseEffect(heldByGame);

    audio()->pauseAll();
    EXPECT_TRUE(state().allPaused);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio()->isEffectPlaying(engine));
    EXPECT_TRUE(musicVoice().paused);
    // Started while everything is held: it gets a real id and a voice, but begins paused.
    // resumeAll must release it even though it did not exist when pauseAll was called.
    unsigned duringBackground = audio()->playEffect(kMonoTone, true);
    EXPECT_NE(duringBackground, 0u);
    EXPECT_FALSE(audio()->isEffectPlaying(duringBackground)) << "held like the others";
    for (const auto& voice : effectVoices()) {
        EXPECT_TRUE(voice.paused);
    }

    audio()->resumeAll();
    EXPECT_FALSE(state().allPaused);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio()->isEffectPlaying(engine));
    EXPECT_TRUE(audio()->isEffectPlaying(duringBackground));
    EXPECT_FALSE(audio()->isEffectPlaying(heldByGame)) << "paused before: stays paused";
    EXPECT_TRUE(effect(heldByGame)->paused);
}

TEST_F(AudioEngineTest, MusicPausedByTheGameStaysPausedAfterTheBackground) {
    audio()->playBackgroundMusic(kMonoTone, true);
    audio()->pauseBackgroundMusic();
    audio()->pauseAll();
    // Two holds lie on the music here, its own pause and the one from pauseAll. This lifts the
    // second, and the first lasts until resumeBackgroundMusic.
    audio()->resumeAll();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(musicVoice().paused);
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, AMissingFileGivesOneErrorLineAndSilence) {
    audio()->preloadEffect("nothere.aac");
    EXPECT_EQ(audio()->playEffect("nothere.aac"), 0u);
    EXPECT_EQ(audio()->playEffect("nothere.aac", true), 0u);
    audio()->playBackgroundMusic("nothere.aac", true);
    // Four requests named the file, one preload, two plays and one as music, yet one line is
    // expected, so the failure must be remembered across effects and music alike.
    EXPECT_EQ(problemsMentioning("nothere.aac"), 1) << ::testing::PrintToString(problems_);
    EXPECT_EQ(problemsMentioning("cannot find"), 1);
    AudioEngine::State s = state();
    EXPECT_TRUE(s.effects.empty());
    EXPECT_FALSE(s.musicPlaying);
    EXPECT_TRUE(effectVoices().empty());
    EXPECT_FALSE(device_->isActive(0));
}

TEST_F(AudioEngineTest, AFileThatWillNotDecodeGivesOneErrorLineWithTheReasonAndSilence) {
    const std::pair<std::string, std::string> cases[] = {
        {kGarbage, "no ADTS frame header"},
        {kTruncated, "first frame is cut short"},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        // Clears the lines of the previous file, so that the count of one below belongs to this
        // file alone.
        problems_.clear();
        audio()->preloadEffect(file);
        EXPECT_EQ(audio()->playEffect(file), 0u);
        audio()->playBackgroundMusic(file, true);
        audio()->preloadBackgroundMusic(file);
        // An ASSERT, because the next checks read problems_[0], which needs at least one entry.
        ASSERT_EQ(problems_.size(), 1u) << ::testing::PrintToString(problems_);
        EXPECT_NE(problems_[0].find(file), std::string::npos) << problems_[0];
        EXPECT_NE(problems_[0].find(reason), std::string::npos) << problems_[0];
        EXPECT_TRUE(state().effects.empty());
        EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    }
    // Attempts that fail are not counted, so after both files the number of decodes is still zero.
    EXPECT_EQ(state().decodes, 0u);
}

TEST_F(AudioEngineTest, ASoundIsDecodedOnceWhetherPreloadedOrPlayedFirst) {
    audio()->preloadEffect(kMonoTone);
    EXPECT_EQ(state().decodes, 1u);
    // Six plays in all. The mono tone is already loaded, and the first play of the stereo tone is
    // the one that decodes it.
    for (int i = 0; i < 3; ++i) {
        audio()->playEffect(kMonoTone);
        audio()->playEffect(kStereoTone);
    }
    audio()->preloadEffect(kStereoTone);
    // The stereo tone was loaded as an effect, and its use as music must share that sound: two
    // files, two decodes.
    audio()->playBackgroundMusic(kStereoTone, true);
    EXPECT_EQ(state().decodes, 2u);
    EXPECT_EQ(state().loadedEffects, (std::vector<std::string>{kMonoTone, kStereoTone}));
}

TEST_F(AudioEngineTest, UnloadingAnEffectForgetsItsSoundButLetsItPlayOn) {
    unsigned id = audio()->playEffect(kMonoTone, true);
    // The voice is still looping over this sound, so the samples must stay alive after the engine
    // has dropped the name.
    audio()->unloadEffect(kMonoTone);
    // Unloading a name that was never loaded must not log anything, which the last check confirms.
    audio()->unloadEffect("nothere.aac");
    EXPECT_EQ(state().loadedEffects, std::vector<std::string>{});
    EXPECT_TRUE(audio()->isEffectPlaying(id));
    audio()->playEffect(kMonoTone);
    // The second decode comes from playing the name again after the unload, as the sound that
    // still loops is not picked up again.
    EXPECT_EQ(state().decodes, 2u);
    EXPECT_TRUE(problems_.empty());
}

TEST_F(AudioEngineTest, EveryEffectIsConvertedToTheDeviceFormat) {
    audio()->playEffect(kMonoTone);
    ASSERT_EQ(effectVoices().size(), 1u);
    // effectVoices() returns copies that are gone after this line, so the reference relies on the
    // device still holding the sound.
    const PcmBuffer& sound = *effectVoices()[0].sound;
    EXPECT_EQ(sound.sampleRate(), NullAudioDevice::kSampleRate);
    EXPECT_EQ(sound.channels(), 2);
    // The tolerance is one AAC frame at the file's own rate, 1024 / 22050 or about 46 ms, since
    // the length is settled before conversion.
    EXPECT_NEAR(sound.seconds(), 0.5, 1024.0 / 22050);
    // Samples merely labelled with another rate would play at another pitch, so finding 440 Hz
    // again shows that they were resampled.
    EXPECT_NEAR(toneFrequency(sound, 0), 440, 5);
}

TEST_F(AudioEngineTest, APitchedEffectIsAResampledCopyMadeOnceThatEndsSooner) {
    unsigned normal = audio()->playEffect(kStereoTone);
    unsigned faster = audio()->playEffect(kStereoTone, false, 2);
    audio()->playEffect(kStereoTone, false, 2);
    ASSERT_EQ(effectVoices().size(), 3u);
    // The indices below rely on the voices being filled in the order of play: 0 is the normal
    // effect, 1 and 2 are the pitched ones.
    const auto voices = effectVoices();
    EXPECT_EQ(voices[1].sound, voices[2].sound) << "one copy per pitch";
    EXPECT_NEAR(voices[1].sound->seconds(), voices[0].sound->seconds() / 2, 0.01);
    // Pitch 2 doubles the 440 Hz of the left channel to 880 and halves the length.
    EXPECT_NEAR(toneFrequency(*voices[1].sound, 0), 880, 8);
    // The pitched copy is made from samples already decoded, so it does not count as another
    // decode.
    EXPECT_EQ(state().decodes, 1u);

    // Just past the end of the pitched effects, when the normal one is about half way through.
    Clock::advance(voices[0].sound->seconds() / 2 + 0.01);
    EXPECT_FALSE(audio()->isEffectPlaying(faster));
    EXPECT_TRUE(audio()->isEffectPlaying(normal));

    audio()->unloadEffect(kStereoTone);
    EXPECT_TRUE(state().loadedEffects.empty()) << "the pitched copies go with it";
}

TEST_F(AudioEngineTest, WhenEveryVoiceIsBusyTheOldestEffectThatEndsByItselfGivesWay) {
    unsigned engine = audio()->playEffect(kMonoTone, true);
    std::vector<unsigned> shots;
    // Counts from 1 because the looping effect already holds a voice, so these shots fill the
    // remaining kEffectVoices - 1.
    for (int i = 1; i < AudioEngine::kEffectVoices; ++i) {
        shots.push_back(audio()->playEffect(kStereoTone));
    }
    ASSERT_EQ(int(playingIds().size()), AudioEngine::kEffectVoices);
    unsigned newest = audio()->playEffect(kStereoTone);
    ASSERT_NE(newest, 0u);
    std::vector<unsigned> ids = playingIds();
    EXPECT_EQ(int(ids.size()), AudioEngine::kEffectVoices);
    // This effect is older than the shots, so age alone does not decide: one that loops is passed
    // over, and the oldest that ends by itself is replaced.
    EXPECT_EQ(ids.front(), engine) << "the looping engine sound keeps its voice";
    EXPECT_EQ(std::count(ids.begin(), ids.end(), shots.front()), 0) << "the oldest shot gave way";
    EXPECT_EQ(ids.back(), newest);
    EXPECT_FALSE(audio()->isEffectPlaying(shots.front()));
    audio()->stopEffect(shots.front());
    EXPECT_TRUE(audio()->isEffectPlaying(newest)) << "the old id does not reach the new effect";
}

TEST_F(AudioEngineTest, AStreamCutShortPlaysWhatDecodedWithOneWarning) {
    std::vector<uint8_t> bytes = readFixture(kStereoTone);
    bytes.resize(bytes.size() / 2);
    // The stream is a temporary, destroyed at the end of the statement. That flushes and closes
    // the file before the engine opens it.
    std::ofstream(scratch_ + "/cut.aac", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    unsigned id = audio()->playEffect("cut.aac");
    // The sound is loaded by now, so this play must not repeat the warning.
    audio()->playEffect("cut.aac");
    EXPECT_NE(id, 0u);
    EXPECT_EQ(problems_.size(), 1u) << ::testing::PrintToString(problems_);
    EXPECT_EQ(problemsMentioning("cut.aac"), 1);
    EXPECT_EQ(problemsMentioning("cut short"), 1);
}

TEST_F(AudioEngineTest, EndStopsEverythingAndStartsAfresh) {
    // Sets up a changed volume, music, a looping effect and a reported failure, so that there is
    // something of each for end() to clear.
    audio()->setEffectsVolume(0.5f);
    audio()->playBackgroundMusic(kMonoTone, true);
    unsigned before = audio()->playEffect(kMonoTone, true);
    audio()->playEffect("nothere.aac");
    audio()->end();
    AudioEngine::State s = state();
    EXPECT_EQ(s.device, "") << "closed until the next use";
    EXPECT_TRUE(s.effects.empty());
    EXPECT_EQ(s.musicFile, "");
    EXPECT_FLOAT_EQ(s.effectsVolume, 1.0f);
    EXPECT_TRUE(s.loadedEffects.empty());

    // The device that device_ points to went with end(), so from here on the checks use snapshots
    // and ids instead.
    audio()->useNullDevice();
    unsigned after = audio()->playEffect(kMonoTone);
    // The id counter is carried over end() while volumes and loaded sounds are not, so an id kept
    // from before cannot match a new effect.
    EXPECT_GT(after, before) << "ids are never reused";
    EXPECT_EQ(state().device, "null");
    audio()->playEffect("nothere.aac");
    // One line from before end() and one from after it. Without the reset the second request would
    // have stayed quiet and left the count at 1.
    EXPECT_EQ(problemsMentioning("nothere.aac"), 2) << "a fresh start reports problems again";
}

TEST_F(AudioEngineTest, TheDefaultDeviceIsSilentUnderADrivenClock) {
    // SetUp has already switched the clock to driven time, and that is what must make the default
    // choice come out as the null device.
    audio()->useDefaultDevice();
    // The device opens on use, so an effect is played before the snapshot is asked for its name.
    EXPECT_NE(audio()->playEffect(kMonoTone), 0u);
    EXPECT_EQ(state().device, "null");
    EXPECT_TRUE(problems_.empty()) << "silence by choice is no problem";
}
