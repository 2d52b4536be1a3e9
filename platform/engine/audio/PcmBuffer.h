// A decoded sound: interleaved signed 16-bit samples with their rate and channel count. The
// audio engine keeps one per sound, already in the device's format, and shares it with the
// device voices that play it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PcmBuffer {
public:
    PcmBuffer() = default;
    // samples.size() must be a multiple of channels.
    PcmBuffer(int sampleRate, int channels, std::vector<int16_t> samples);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Samples per channel.
    size_t frames() const { return channels_ > 0 ? samples_.size() / size_t(channels_) : 0; }
    // Seconds of sound at its own rate.
    double seconds() const;
    bool empty() const { return samples_.empty(); }
    const std::vector<int16_t>& samples() const { return samples_; }
    size_t byteSize() const { return samples_.size() * sizeof(int16_t); }

    // The same sound at another rate and channel count (1 or 2), played speed times as fast: a
    // speed of 2 is an octave up and half as long. False with the reason when it cannot be done.
    bool convert(int sampleRate, int channels, float speed, PcmBuffer& out,
                 std::string& error) const;

private:
    int sampleRate_ = 0;
    int channels_ = 0;
    std::vector<int16_t> samples_;
};

} // namespace engine
