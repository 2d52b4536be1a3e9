/*
 * Plays a looping tone as music and a one-second tone as an effect, then steps headless frames to
 * show that the effect ends by the driven clock while the music goes on. The fixture ends the
 * shared AudioEngine before and after the test, so no sound carries over.
 */
#include "engine/audio/AudioEngine.h"

#include "AudioFixtures.h"
#include "engine/assets/FileUtils.h"
#include "support/HeadlessTest.h"

using namespace engine;
using namespace audio_test;

namespace {

// The way the game meets the audio engine: headless frames, each moving the driven clock.
class AudioInFramesTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        FileUtils::getInstance()->setSearchPaths({kFixtures});
        AudioEngine::getInstance()->end();
    }
    void TearDown() override {
        AudioEngine::getInstance()->end();
        HeadlessTest::TearDown();
    }
};

} // namespace

TEST_F(AudioInFramesTest, HeadlessFramesRunAnEffectOutWhileTheMusicLoopsOn) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->playBackgroundMusic(kMonoTone, true);
    unsigned coin = audio->playEffect(kStereoTone);
    EXPECT_EQ(audio->snapshot().device, "null") << "headless means silent";

    // The effect lasts 1.0 s: 0.9 s leaves it playing, and 0.2 s more makes 1.1 s, past its end.
    stepSeconds(0.9);
    EXPECT_TRUE(audio->isEffectPlaying(coin));
    stepSeconds(0.2);
    EXPECT_FALSE(audio->isEffectPlaying(coin));
    EXPECT_TRUE(audio->snapshot().effects.empty());
    stepSeconds(5);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(countLogged("audio: silent device"), 1);
}
