// Decodes AAC in ADTS framing (the game's .aac sounds) into 16-bit PCM at the stream's own rate,
// with libfaad2. The bytes come from outside: any input gives a sound or a reason, never a crash.
#pragma once

#include "engine/audio/PcmBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class AacDecoder {
public:
    // Longer streams are refused: no game sound is near it, and a small hostile file must not
    // grow into gigabytes of samples.
    static constexpr double kMaxSeconds = 300;

    // The whole stream, frame by frame. False with the reason in error when nothing playable
    // came out. A stream that breaks off after good frames keeps what decoded and says why in
    // warning (a truncated download still plays its start).
    static bool decode(const uint8_t* data, size_t size, PcmBuffer& pcm, std::string& error,
                       std::string& warning);
};

} // namespace engine
