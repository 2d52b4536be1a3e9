// The game's committed sounds, decoded with the engine's own decoder: each one plays, effects stay
// short, the two loops join without a click, and nothing was encoded hot enough to clip.
#include "engine/audio/AacDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

const std::string kSounds = std::string(VV_SOURCE_DIR) + "/Resources/sounds/";
constexpr int kAacFrame = 1024;
constexpr int kRate = 44100;

struct Sound {
    std::string file;
    int channels;
    double minSeconds;
    double maxSeconds;
};

void PrintTo(const Sound& sound, std::ostream* os) {
    *os << sound.file;
}

class GameSounds : public ::testing::TestWithParam<Sound> {
protected:
    void SetUp() override {
        std::ifstream in(kSounds + GetParam().file, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
        ASSERT_FALSE(bytes.empty()) << kSounds << GetParam().file << " is missing";
        std::string error;
        std::string warning;
        ASSERT_TRUE(AacDecoder::decode(bytes.data(), bytes.size(), pcm_, error, warning)) << error;
        EXPECT_EQ(warning, "") << "the whole stream decodes";
    }

    // One channel's sample at a frame.
    int at(size_t frame, int channel) const {
        return pcm_.samples()[frame * size_t(pcm_.channels()) + size_t(channel)];
    }

    PcmBuffer pcm_;
};

// "bike_land.aac" -> "bikeLand"
std::string soundName(const ::testing::TestParamInfo<Sound>& param) {
    std::string name;
    bool upper = false;
    for (char ch : param.param.file.substr(0, param.param.file.find('.'))) {
        if (ch == '_') {
            upper = true;
            continue;
        }
        name += upper ? char(std::toupper(static_cast<unsigned char>(ch))) : ch;
        upper = false;
    }
    return name;
}

const Sound kTheme{"theme.aac", 2, 30.0, 60.0};
const Sound kEngineLoop{"vantu_sound.aac", 1, 1.0, 10.0};

} // namespace

TEST_P(GameSounds, DecodesAtTheGameRateToItsLengthAndLayout) {
    const Sound& sound = GetParam();
    EXPECT_EQ(pcm_.sampleRate(), kRate);
    // libfaad2 may hand a mono stream out on two equal channels.
    ASSERT_GE(pcm_.channels(), 1);
    ASSERT_LE(pcm_.channels(), 2);
    bool channelsDiffer = false;
    for (size_t i = 0; i < pcm_.frames() && pcm_.channels() == 2 && !channelsDiffer; ++i) {
        channelsDiffer = at(i, 0) != at(i, 1);
    }
    EXPECT_EQ(channelsDiffer, sound.channels == 2)
        << (sound.channels == 2 ? "the music is mixed in stereo" : "effects are mono");
    EXPECT_GE(pcm_.seconds(), sound.minSeconds);
    EXPECT_LE(pcm_.seconds(), sound.maxSeconds);
}

TEST_P(GameSounds, IsAudibleAndNeverReachesFullScale) {
    int peak = 0;
    double energy = 0;
    for (int16_t s : pcm_.samples()) {
        peak = std::max(peak, std::abs(int(s)));
        energy += double(s) * double(s);
    }
    double rms = std::sqrt(energy / double(std::max<size_t>(1, pcm_.samples().size())));
    EXPECT_LT(peak, 32000) << "clipped or too close to clipping";
    // Normalised: a sound peaking far below the others would be lost under them.
    EXPECT_GT(peak, 32768 / 4) << "far quieter than the other sounds";
    EXPECT_GT(rms, 32768 * 0.02) << "hardly anything above silence";
}

class GameSoundLoops : public GameSounds {};

TEST_P(GameSoundLoops, AreWholeCodecFramesAndJoinWithoutAClick) {
    size_t frames = pcm_.frames();
    ASSERT_GT(frames, size_t(4 * kAacFrame));
    EXPECT_EQ(frames % kAacFrame, 0u) << frames << " frames: the loop would gain a gap";
    for (int c = 0; c < pcm_.channels(); ++c) {
        // A click is a jump from the last sample back to the first.
        int seam = std::abs(at(0, c) - at(frames - 1, c));
        EXPECT_LE(seam, 1024) << "channel " << c << " jumps at the loop point";
        // A sound not made of whole frames ends in the codec's padding: a gap on every turn.
        size_t quietTail = 0;
        while (quietTail < frames && std::abs(at(frames - 1 - quietTail, c)) < 64) {
            ++quietTail;
        }
        EXPECT_LT(quietTail, 128u) << "channel " << c << " falls silent before the loop point";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Committed, GameSounds,
    ::testing::Values(kTheme, kEngineLoop, Sound{"coin.aac", 1, 0.05, 1.0},
                      Sound{"smash.aac", 1, 0.05, 1.0}, Sound{"swoosh.aac", 1, 0.05, 1.0},
                      Sound{"bike_land.aac", 1, 0.05, 1.0}, Sound{"bike_flight.aac", 1, 0.05, 1.0},
                      Sound{"logosound.aac", 1, 0.05, 1.6}, Sound{"purchase.aac", 1, 0.05, 1.0},
                      Sound{"refused.aac", 1, 0.05, 1.0}),
    soundName);
INSTANTIATE_TEST_SUITE_P(Committed, GameSoundLoops, ::testing::Values(kTheme, kEngineLoop),
                         soundName);
