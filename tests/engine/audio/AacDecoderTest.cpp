/*
 * Runs the AAC decoder over fixture streams held in memory and checks tone length and pitch,
 * refusals with a reason, cut streams, a leading ID3 tag and trailing junk. Each test reads a
 * fixture into a byte vector, alters the bytes where its case needs it, and passes them through
 * decodeBytes, which fills the samples, an error and a warning. The tests on altered streams
 * decode the untouched one first and take its samples as the reference. A false return goes with
 * an error and no samples, while a true return can still carry a warning about where the stream
 * ended.
 */
#include "engine/audio/AacDecoder.h"

#include "AudioFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace audio_test;

namespace {

// An empty vector arrives as size 0 with a data pointer that may be null, so the decoder has to
// cope with that pair.
bool decodeBytes(const std::vector<uint8_t>& bytes, PcmBuffer& pcm, std::string& error,
                 std::string& warning) {
    return AacDecoder::decode(bytes.data(), bytes.size(), pcm, error, warning);
}

struct ToneCase {
    std::string file;
    int rate;
    // Multiplied by the rate this gives the expected frame count, which is compared with some
    // tolerance.
    double seconds;
    double leftHz;
    double rightHz; // the mono tone comes out on both channels
};

class AacDecoderTones : public ::testing::TestWithParam<ToneCase> {};

} // namespace

TEST_P(AacDecoderTones, DecodesAToneToItsLengthWithinOneFrameAndItsPitchOnEachChannel) {
    const ToneCase& tone = GetParam();
    std::vector<uint8_t> bytes = readFixture(tone.file);
    ASSERT_FALSE(bytes.empty()) << "fixture " << tone.file << " is missing";
    PcmBuffer pcm;
    std::string error;
    std::string warning;
    ASSERT_TRUE(decodeBytes(bytes, pcm, error, warning)) << error;
    EXPECT_EQ(warning, "");
    EXPECT_EQ(pcm.sampleRate(), tone.rate) << "decoded at the stream's own rate";
    // The last check indexes channels() - 1, so zero channels must stop the test here.
    ASSERT_GE(pcm.channels(), 1);
    ASSERT_LE(pcm.channels(), 2);
    double expectedFrames = tone.seconds * tone.rate;
    // The mono case expects 0.5 * 22050 = 11025 frames, which is no multiple of 1024, so an exact
    // match cannot be asked for.
    EXPECT_NEAR(double(pcm.frames()), expectedFrames, 1024.0) << "one AAC frame is 1024 samples";
    EXPECT_NEAR(toneFrequency(pcm, 0), tone.leftHz, 5.0);
    // The last channel is 1 for stereo output and 0 for mono, so the check holds for either.
    EXPECT_NEAR(toneFrequency(pcm, pcm.channels() - 1), tone.rightHz, 5.0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, AacDecoderTones,
                         ::testing::Values(ToneCase{kMonoTone, 22050, 0.5, 440, 440},
                                           ToneCase{kStereoTone, 44100, 1.0, 440, 660}));

TEST(AacDecoder, RefusesWhatIsNotAnAdtsStreamWithAReason) {
    std::vector<uint8_t> stereo = readFixture(kStereoTone);
    // The ten-byte tag header declares a size of 2 and two zero bytes fill it, so skipping the tag
    // lands exactly on the end of the data.
    std::vector<uint8_t> id3Only = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 2, 0, 0};
    // A valid first header whose frame holds nothing the decoder accepts.
    std::vector<uint8_t> headerThenNoise(stereo.begin(), stereo.begin() + 7);
    headerThenNoise.resize(400, 0x5a);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"text with an .aac name", readFixture(kGarbage), "no ADTS frame header"},
        {"cut inside the first frame", readFixture(kTruncated), "first frame is cut short"},
        {"no bytes at all", {}, "no ADTS frame header"},
        {"an ID3 tag and nothing after it", id3Only, "no ADTS frame header"},
        {"a header followed by noise", headerThenNoise, ""},
    };
    for (const Case& c : cases) {
        // Fresh outputs for each case, so an error left by the previous one cannot satisfy the
        // checks.
        PcmBuffer pcm;
        std::string error;
        std::string warning;
        EXPECT_FALSE(decodeBytes(c.bytes, pcm, error, warning)) << c.what;
        EXPECT_NE(error, "") << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(pcm.empty()) << c.what;
    }
}

TEST(AacDecoder, AStreamCutShortKeepsTheFramesBeforeTheCutAndSaysWhere) {
    std::vector<uint8_t> bytes = readFixture(kStereoTone);
    PcmBuffer whole;
    std::string error;
    std::string warning;
    ASSERT_TRUE(decodeBytes(bytes, whole, error, warning)) << error;

    // The cut is made by byte count, and the expected warning relies on it falling inside a frame.
    bytes.resize(bytes.size() / 2);
    PcmBuffer cut;
    ASSERT_TRUE(decodeBytes(bytes, cut, error, warning)) << error;
    EXPECT_NE(warning.find("cut short at byte"), std::string::npos) << warning;
    // Half the bytes need not hold half the samples, as AAC frames vary in size, so the count is
    // only held between a quarter and three quarters.
    EXPECT_GT(cut.frames(), whole.frames() / 4);
    EXPECT_LT(cut.frames(), whole.frames() * 3 / 4);
    EXPECT_EQ(cut.channels(), whole.channels());
    // Reads as many samples from whole as cut holds, so cut has to be the shorter one.
    EXPECT_TRUE(std::equal(cut.samples().begin(), cut.samples().end(), whole.samples().begin()))
        << "the frames before the cut decode as they do in the whole stream";
}

TEST(AacDecoder, SkipsAnId3TagBeforeTheFirstFrame) {
    std::vector<uint8_t> plain = readFixture(kMonoTone);
    // A tag of 20 bytes (syncsafe size) with padding that looks like nothing.
    std::vector<uint8_t> tagged = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20};
    // Ten header bytes and a body of 20 make 30, so the first audio frame starts right at offset
    // 30.
    tagged.resize(30, 0);
    tagged.insert(tagged.end(), plain.begin(), plain.end());
    PcmBuffer a;
    PcmBuffer b;
    std::string error;
    std::string warning;
    ASSERT_TRUE(decodeBytes(plain, a, error, warning)) << error;
    ASSERT_TRUE(decodeBytes(tagged, b, error, warning)) << error;
    EXPECT_EQ(a.samples(), b.samples());
}

TEST(AacDecoder, JunkAfterTheLastFrameEndsTheStreamWithAWarning) {
    std::vector<uint8_t> bytes = readFixture(kMonoTone);
    PcmBuffer whole;
    std::string error;
    std::string warning;
    ASSERT_TRUE(decodeBytes(bytes, whole, error, warning)) << error;
    // Taken before the junk goes in: this is the offset of the first junk byte, which the warning
    // must name.
    size_t end = bytes.size();
    bytes.insert(bytes.end(), {'j', 'u', 'n', 'k', '!', '!', '!', '!'});
    PcmBuffer padded;
    ASSERT_TRUE(decodeBytes(bytes, padded, error, warning)) << error;
    EXPECT_NE(warning.find("at byte " + std::to_string(end)), std::string::npos) << warning;
    EXPECT_EQ(padded.samples(), whole.samples());
}
