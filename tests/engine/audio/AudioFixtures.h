// What the audio tests share: the committed fixture sounds and a way to tell a tone's pitch.
#pragma once

#include "engine/audio/PcmBuffer.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace audio_test {

inline const std::string kFixtures = std::string(VV_SOURCE_DIR) + "/tests/engine/fixtures/audio";
// 0.5 s of 440 Hz, mono, 22050 Hz.
inline const std::string kMonoTone = "tone_mono_22050.aac";
// 1.0 s stereo at 44100 Hz: 440 Hz left, 660 Hz right.
inline const std::string kStereoTone = "tone_stereo_44100.aac";
inline const std::string kGarbage = "garbage.aac";
inline const std::string kTruncated = "truncated.aac";

inline std::vector<uint8_t> readFixture(const std::string& name) {
    std::ifstream in(kFixtures + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A tone's frequency from its sign changes over the middle half of one channel (the ends hold
// the codec's fade-in and padding).
inline double toneFrequency(const engine::PcmBuffer& pcm, int channel) {
    size_t frames = pcm.frames();
    size_t from = frames / 4;
    size_t to = frames * 3 / 4;
    int crossings = 0;
    const auto& s = pcm.samples();
    size_t step = size_t(pcm.channels());
    for (size_t i = from + 1; i < to; ++i) {
        int16_t before = s[(i - 1) * step + size_t(channel)];
        int16_t now = s[i * step + size_t(channel)];
        crossings += (before < 0) != (now < 0) ? 1 : 0;
    }
    double seconds = double(to - from) / double(pcm.sampleRate());
    return crossings / 2.0 / seconds;
}

} // namespace audio_test
