/*
 * Converts generated sine tones to other rates, channel counts and speeds, then measures length
 * and pitch of the output. Since the input is computed, the expected values follow from the
 * arguments. Further tests hold the identity conversion to an exact copy and require a reason for
 * each refused one.
 */
#include "engine/audio/PcmBuffer.h"

#include "AudioFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace audio_test;

namespace {

// seconds of a sine at hz, the same on every channel.
PcmBuffer sine(int rate, int channels, double seconds, double hz) {
    std::vector<int16_t> samples;
    // Rounded, because truncating a product just below a whole number would lose a frame.
    auto frames = size_t(std::lround(seconds * rate));
    for (size_t i = 0; i < frames; ++i) {
        // A peak of 12000 stays well inside the 16-bit limit of 32767.
        auto value = int16_t(std::lround(12000.0 * std::sin(2 * M_PI * hz * double(i) / rate)));
        // Samples are interleaved, so each frame appends its value once per channel.
        samples.insert(samples.end(), size_t(channels), value);
    }
    return PcmBuffer(rate, channels, std::move(samples));
}

} // namespace

TEST(PcmBuffer, ConvertsToAnotherRateAndChannelCountKeepingLengthAndPitch) {
    struct Case {
        int fromRate, fromChannels, toRate, toChannels;
    };
    // Doubling the rate from mono to stereo, a ratio that is not whole, and halving the rate down
    // to mono.
    const Case cases[] = {{22050, 1, 44100, 2}, {48000, 2, 44100, 2}, {44100, 2, 22050, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromRate) + "/" + std::to_string(c.fromChannels) + " to " +
                     std::to_string(c.toRate) + "/" + std::to_string(c.toChannels));
        PcmBuffer source = sine(c.fromRate, c.fromChannels, 1.0, 440);
        PcmBuffer out;
        std::string error;
        ASSERT_TRUE(source.convert(c.toRate, c.toChannels, 1.0f, out, error)) << error;
        EXPECT_EQ(out.sampleRate(), c.toRate);
        EXPECT_EQ(out.channels(), c.toChannels);
        EXPECT_NEAR(out.seconds(), 1.0, 0.01);
        // The middle half of 1 s holds about 440 sign changes in 0.5 s, so one miscounted change
        // shifts the result by 1 Hz; the tolerance allows for about three.
        EXPECT_NEAR(toneFrequency(out, 0), 440, 3);
        // Mono has no channel 1; asking for it would read the neighbouring frame's sample.
        if (c.toChannels == 2) {
            EXPECT_NEAR(toneFrequency(out, 1), 440, 3);
        }
    }
}

TEST(PcmBuffer, MonoBecomesTheSameSignalOnBothChannels) {
    PcmBuffer out;
    std::string error;
    ASSERT_TRUE(sine(22050, 1, 0.2, 300).convert(44100, 2, 1.0f, out, error)) << error;
    for (size_t i = 0; i < out.frames(); ++i) {
        ASSERT_EQ(out.samples()[2 * i], out.samples()[2 * i + 1]) << "frame " << i;
    }
}

TEST(PcmBuffer, SpeedScalesPitchUpAndLengthDown) {
    const float speeds[] = {0.5f, 1.25f, 2.0f};
    PcmBuffer source = sine(44100, 2, 1.0, 440);
    for (float speed : speeds) {
        SCOPED_TRACE(speed);
        PcmBuffer out;
        std::string error;
        ASSERT_TRUE(source.convert(44100, 2, speed, out, error)) << error;
        EXPECT_EQ(out.sampleRate(), 44100);
        // Speed 2.0 gives 0.5 s at 880 Hz, speed 0.5 gives 2 s at 220 Hz, while the sample rate
        // stays the same.
        EXPECT_NEAR(out.seconds(), 1.0 / speed, 0.01);
        EXPECT_NEAR(toneFrequency(out, 0), 440 * speed, 4);
    }
}

TEST(PcmBuffer, TheSameFormatAtSpeedOneIsAnExactCopy) {
    PcmBuffer source = sine(44100, 2, 0.1, 1000);
    PcmBuffer out;
    std::string error;
    ASSERT_TRUE(source.convert(44100, 2, 1.0f, out, error)) << error;
    EXPECT_EQ(out.samples(), source.samples());
}

TEST(PcmBuffer, RefusesAnImpossibleConversionWithAReason) {
    PcmBuffer source = sine(44100, 2, 0.1, 1000);
    struct Case {
        const char* what;
        PcmBuffer from;
        int rate, channels;
        float speed;
    };
    // Past the empty sound, each case spoils one argument of an otherwise valid call. NAN needs
    // its own case because it compares false with everything, so a plain "speed <= 0" check would
    // let it through.
    const Case cases[] = {
        {"an empty sound", PcmBuffer(), 44100, 2, 1},  {"no rate", source, 0, 2, 1},
        {"three channels", source, 44100, 3, 1},       {"speed zero", source, 44100, 2, 0},
        {"speed not a number", source, 44100, 2, NAN},
    };
    for (const Case& c : cases) {
        PcmBuffer out;
        std::string error;
        EXPECT_FALSE(c.from.convert(c.rate, c.channels, c.speed, out, error)) << c.what;
        EXPECT_NE(error, "") << c.what;
    }
}
