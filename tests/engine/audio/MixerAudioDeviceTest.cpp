/*
 * Runs MixerAudioDevice on real SDL_mixer and compares its answers with SDL_mixer's own channel
 * state, first by calling the device directly and then through AudioEngine. The fixture opens a
 * device for each test, and the last test moves it into the engine, so teardown has to cover both
 * owners. SDL_mixer has one output per process, so a device must be closed before the next test
 * opens its own.
 */
#include "engine/audio/MixerAudioDevice.h"

#include "AudioFixtures.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

using namespace engine;
using namespace audio_test;

namespace {

// SDL_mixer for real, on SDL's dummy output (no sound card needed). Sounds here loop, so whether
// they are still active never depends on how fast the dummy driver consumes them.
class MixerAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver must be chosen before open(), because SDL reads this variable when it starts
        // its audio.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        device_ = MixerAudioDevice::open(1 + AudioEngine::kEffectVoices, error);
        ASSERT_NE(device_, nullptr) << error;
    }
    void TearDown() override {
        // Does nothing if the test moved the device into the engine, since the pointer is then
        // null.
        device_.reset();
        AudioEngine::getInstance()->end(); // closes the device if a test handed it over
        FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }

    // A constant level, not a wave: a tenth of a second of stereo. At 44100 Hz that is 4410
    // frames, so 8820 samples.
    static std::shared_ptr<const PcmBuffer> tone(int rate) {
        std::vector<int16_t> samples(size_t(rate) / 10 * 2, 1000);
        return std::make_shared<const PcmBuffer>(rate, 2, std::move(samples));
    }

    std::unique_ptr<MixerAudioDevice> device_;
    // Filled when the fixture is constructed, before a test body can change the search paths.
    std::vector<std::string> savedPaths_ = FileUtils::getInstance()->getSearchPaths();
};

} // namespace

TEST_F(MixerAudioDeviceTest, OpensAsStereoAtTheRequestedRateWithAChannelPerVoice) {
    EXPECT_STREQ(device_->name(), "mixer");
    EXPECT_EQ(device_->sampleRate(), MixerAudioDevice::kRequestedRate);
    EXPECT_EQ(device_->voiceCount(), 1 + AudioEngine::kEffectVoices);
    // -1 asks SDL_mixer for its channel count without changing it.
    EXPECT_EQ(Mix_AllocateChannels(-1), device_->voiceCount());
    std::string error;
    EXPECT_EQ(MixerAudioDevice::open(4, error), nullptr) << "SDL_mixer has one output";
    EXPECT_NE(error, "");
}

TEST_F(MixerAudioDeviceTest, AVoiceIsActiveFromPlayUntilStoppedAndPausedStillCounts) {
    auto sound = tone(device_->sampleRate());
    ASSERT_TRUE(device_->play(3, sound, true, 0.5f, -1));
    EXPECT_TRUE(device_->isActive(3));
    EXPECT_FALSE(device_->isActive(4));
    // -1 reads the volume without setting it. MIX_MAX_VOLUME is 128, so 0.5 gives 64 and 0.25
    // below gives 32.
    EXPECT_EQ(Mix_Volume(3, -1), MIX_MAX_VOLUME / 2);
    device_->setVolume(3, 0.25f);
    EXPECT_EQ(Mix_Volume(3, -1), MIX_MAX_VOLUME / 4);

    device_->pause(3);
    EXPECT_TRUE(device_->isActive(3));
    EXPECT_EQ(Mix_Paused(3), 1);
    device_->resume(3);
    EXPECT_EQ(Mix_Paused(3), 0);

    device_->stop(3);
    EXPECT_FALSE(device_->isActive(3));
    // A count of 1 leaves just this test's own pointer.
    EXPECT_EQ(sound.use_count(), 1) << "the stopped voice let go of the sound";
}

TEST_F(MixerAudioDeviceTest, RefusesVoicesAndSoundsItCannotPlay) {
    auto sound = tone(device_->sampleRate());
    auto mono = std::make_shared<const PcmBuffer>(44100, 1, std::vector<int16_t>(100, 0));
    EXPECT_FALSE(device_->play(-1, sound, false, 1, 0));
    EXPECT_FALSE(device_->play(device_->voiceCount(), sound, false, 1, 0));
    EXPECT_FALSE(device_->play(1, nullptr, false, 1, 0));
    EXPECT_FALSE(device_->play(1, std::make_shared<const PcmBuffer>(), false, 1, 0));
    EXPECT_FALSE(device_->play(1, mono, false, 1, 0)) << "only the device's stereo";
    device_->stop(99);
    device_->pause(-3);
    EXPECT_FALSE(device_->isActive(99));
}

TEST_F(MixerAudioDeviceTest, TheEngineKeepsTheSameStateOnTheSoundCard) {
    Clock::useRealTime();
    FileUtils::getInstance()->setSearchPaths({kFixtures});
    AudioEngine* audio = AudioEngine::getInstance();
    audio->end();
    // From here the engine owns the device and device_ is null, so the checks below ask SDL_mixer
    // itself.
    audio->useDevice(std::move(device_));

    audio->setEffectsVolume(0.5f);
    audio->playBackgroundMusic(kStereoTone, true);
    unsigned engineSound = audio->playEffect(kMonoTone, true, 1, 0, 1);
    unsigned panned = audio->playEffect(kStereoTone, true, 1.5f, 0.5f, 0.5f);
    EXPECT_LT(engineSound, panned);
    AudioEngine::State state = audio->snapshot();
    EXPECT_EQ(state.device, "mixer");
    EXPECT_TRUE(state.musicPlaying);
    ASSERT_EQ(state.effects.size(), 2u);
    EXPECT_FLOAT_EQ(state.effects[1].pitch, 1.5f);
    EXPECT_TRUE(Mix_Playing(0)) << "the music on its reserved channel";
    // -1 counts over the whole set of channels: the music and two looping effects make 3. Stopping
    // one effect leaves 2, which is what pauseAll and resumeAll then act on.
    EXPECT_EQ(Mix_Playing(-1), 3);

    audio->stopEffect(engineSound);
    audio->pauseAll();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_Paused(-1), 2);
    audio->resumeAll();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(audio->isEffectPlaying(panned));
    EXPECT_EQ(Mix_Playing(-1), 2);

    audio->end();
    EXPECT_EQ(audio->snapshot().device, "");
}
