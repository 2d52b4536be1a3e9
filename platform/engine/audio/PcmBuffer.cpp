#include "engine/audio/PcmBuffer.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>

namespace engine {

PcmBuffer::PcmBuffer(int sampleRate, int channels, std::vector<int16_t> samples)
    : sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
    assert(channels > 0 && samples_.size() % size_t(channels) == 0 &&
           "PcmBuffer: the samples must hold whole frames of the given channel count");
}

double PcmBuffer::seconds() const {
    return sampleRate_ > 0 ? double(frames()) / double(sampleRate_) : 0.0;
}

bool PcmBuffer::convert(int sampleRate, int channels, float speed, PcmBuffer& out,
                        std::string& error) const {
    if (empty() || sampleRate_ <= 0 || sampleRate <= 0 || channels < 1 || channels > 2 ||
        !(speed > 0)) {
        error = "nothing to convert, or an impossible target format";
        return false;
    }
    // Playing faster is the same as claiming the sound was recorded at a higher rate.
    long sourceRate = std::lround(double(sampleRate_) * double(speed));
    if (sourceRate == sampleRate && channels == channels_) {
        out = *this;
        out.sampleRate_ = sampleRate;
        return true;
    }
    // SDL's stream converter resamples with a windowed sinc, far cleaner than interpolation.
    std::unique_ptr<SDL_AudioStream, void (*)(SDL_AudioStream*)> stream(
        SDL_NewAudioStream(AUDIO_S16SYS, Uint8(channels_), int(sourceRate), AUDIO_S16SYS,
                           Uint8(channels), sampleRate),
        SDL_FreeAudioStream);
    if (!stream) {
        error = std::string("cannot convert the sound: ") + SDL_GetError();
        return false;
    }
    // The stream keeps the resampler's look-ahead back even when flushed: push silence after
    // the sound and cut the result to the exact length.
    std::vector<int16_t> tail(size_t(sourceRate / 10 + 4096) * size_t(channels_), 0);
    if (SDL_AudioStreamPut(stream.get(), samples_.data(), int(byteSize())) != 0 ||
        SDL_AudioStreamPut(stream.get(), tail.data(), int(tail.size() * sizeof(int16_t))) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0) {
        error = std::string("cannot convert the sound: ") + SDL_GetError();
        return false;
    }
    // The stream hands out what it has in pieces; ask until it is empty.
    size_t frameBytes = sizeof(int16_t) * size_t(channels);
    std::vector<int16_t> converted;
    while (SDL_AudioStreamAvailable(stream.get()) > 0) {
        size_t available = size_t(SDL_AudioStreamAvailable(stream.get()));
        size_t have = converted.size();
        converted.resize(have + (available + frameBytes) / sizeof(int16_t));
        int got = SDL_AudioStreamGet(stream.get(), converted.data() + have, int(available));
        if (got <= 0) {
            converted.resize(have);
            if (got < 0) {
                error = std::string("cannot convert the sound: ") + SDL_GetError();
                return false;
            }
            break;
        }
        converted.resize(have + size_t(got) / sizeof(int16_t));
    }
    auto expected =
        size_t(std::llround(double(frames()) * double(sampleRate) / double(sourceRate)));
    converted.resize(std::min(converted.size() / size_t(channels), expected) * size_t(channels));
    if (converted.empty()) {
        error = "the converted sound is empty";
        return false;
    }
    out = PcmBuffer(sampleRate, channels, std::move(converted));
    return true;
}

} // namespace engine
