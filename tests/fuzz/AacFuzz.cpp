// Sounds are asset files: any bytes must decode to a sound or give a reason, never crash, and
// what decodes must convert to the device's format.
#include "engine/audio/AacDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PcmBuffer pcm;
    std::string error;
    std::string warning;
    if (engine::AacDecoder::decode(data, size, pcm, error, warning)) {
        engine::PcmBuffer converted;
        pcm.convert(44100, 2, 1.0f, converted, error);
    }
    return 0;
}
