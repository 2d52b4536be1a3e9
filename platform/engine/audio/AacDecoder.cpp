/*
 * Turns a buffer of ADTS frames into one block of 16-bit PCM by walking it frame by frame.
 * decode() steps over a leading tag, parses the first header and starts libfaad2 from that frame;
 * then each frame is checked against the bytes left and the first header before it is copied into
 * a padded buffer and decoded. Trouble met in the walk ends it with a warning, which becomes the
 * error if no samples came out. Too many channels or too long a sound fails outright, even after
 * good frames.
 */
#include "engine/audio/AacDecoder.h"

#include <neaacdec.h>

#include <cstring>
#include <memory>
#include <vector>

namespace engine {

namespace {

// Sampling frequency index → Hz (ISO 14496-3); 12 and up are reserved or unsupported.
constexpr unsigned kSampleRates[] = {96000, 88200, 64000, 48000, 44100, 32000,
                                     24000, 22050, 16000, 12000, 11025, 8000};
constexpr size_t kRateCount = sizeof(kSampleRates) / sizeof(kSampleRates[0]);
// The decoder reads whole words: every frame it sees has zeros after it.
constexpr size_t kFramePadding = 64;

struct AdtsHeader {
    unsigned profile = 0;
    unsigned rateIndex = 0;
    unsigned channelConfig = 0;
    size_t frameLength = 0; // header included
};

// A valid fixed and variable header at p; false for anything else.
bool readHeader(const uint8_t* p, size_t available, AdtsHeader& header) {
    // The mask keeps the last four sync bits and the two layer bits and ignores the MPEG version
    // and the CRC flag, so 0xF1 and 0xF9 both pass. Nothing past p[5] is read below.
    if (available < 7 || p[0] != 0xFF || (p[1] & 0xF6) != 0xF0) {
        return false; // no sync word, or a layer other than 0
    }
    size_t headerLength = (p[1] & 0x01) ? 7 : 9; // CRC present when protection_absent is 0
    header.profile = p[2] >> 6;
    header.rateIndex = (p[2] >> 2) & 0x0F;
    header.channelConfig = ((p[2] & 0x01u) << 2) | (p[3] >> 6);
    // The 13-bit length is spread over three bytes: 0x01, 0x20, 0x60 in p[3] to p[5] give 2048 +
    // 256 + 3 = 2307.
    header.frameLength = (size_t(p[3] & 0x03) << 11) | (size_t(p[4]) << 3) | (p[5] >> 5);
    // A length no longer than the header is refused, so decode() moves forward with every frame it
    // accepts.
    return header.rateIndex < kRateCount && header.frameLength > headerLength;
}

bool sameFormat(const AdtsHeader& a, const AdtsHeader& b) {
    return a.profile == b.profile && a.rateIndex == b.rateIndex &&
           a.channelConfig == b.channelConfig;
}

// Some tools put an ID3v2 tag before the first frame.
size_t skipId3Tag(const uint8_t* data, size_t size) {
    if (size < 10 || std::memcmp(data, "ID3", 3) != 0) {
        return 0;
    }
    size_t length = 0;
    for (int i = 6; i < 10; ++i) {
        if (data[i] & 0x80) {
            return 0; // not a syncsafe size: not a tag
        }
        // Each size byte carries seven bits: 00 00 02 01 gives 2 * 128 + 1 = 257, and with the
        // 10-byte tag header the audio starts at byte 267.
        length = (length << 7) | data[i];
    }
    size_t total = 10 + length + ((data[5] & 0x10) ? 10 : 0);
    // Capped at size so that the caller's size - offset cannot wrap; a tag reaching past the end
    // leaves 0 bytes, which readHeader() refuses.
    return total <= size ? total : size;
}

struct DecoderCloser {
    void operator()(void* handle) const { NeAACDecClose(handle); }
};

} // namespace

bool AacDecoder::decode(const uint8_t* data, size_t size, PcmBuffer& pcm, std::string& error,
                        std::string& warning) {
    error.clear();
    warning.clear();
    size_t offset = data ? skipId3Tag(data, size) : 0;
    AdtsHeader first;
    if (!data || !readHeader(data + offset, size - offset, first)) {
        error = "no ADTS frame header at the start (not an AAC file?)";
        return false;
    }
    if (first.frameLength > size - offset) {
        error = "the first frame is cut short (" + std::to_string(size - offset) + " of " +
                std::to_string(first.frameLength) + " bytes)";
        return false;
    }

    std::unique_ptr<void, DecoderCloser> decoder(NeAACDecOpen());
    if (!decoder) {
        error = "cannot start the AAC decoder";
        return false;
    }
    NeAACDecConfigurationPtr config = NeAACDecGetCurrentConfiguration(decoder.get());
    config->outputFormat = FAAD_FMT_16BIT;
    config->downMatrix = 1; // 5.1 comes out as stereo
    // Keep the stream's own rate; the engine resamples to the device's once, with a better filter.
    config->dontUpSampleImplicitSBR = 1;
    NeAACDecSetConfiguration(decoder.get(), config);

    // Initialising only inspects the first frame: offset stays where it is, and the loop below
    // decodes the same frame again for its samples.
    std::vector<uint8_t> frame(first.frameLength + kFramePadding, 0);
    std::memcpy(frame.data(), data + offset, first.frameLength);
    unsigned long initRate = 0;
    unsigned char initChannels = 0;
    if (NeAACDecInit(decoder.get(), frame.data(), static_cast<unsigned long>(first.frameLength),
                     &initRate, &initChannels) < 0) {
        error = "the decoder refuses the stream's first frame";
        return false;
    }

    std::vector<int16_t> samples;
    unsigned long rate = 0;
    unsigned channels = 0;
    while (offset < size) {
        AdtsHeader header;
        std::string where = " at byte " + std::to_string(offset);
        if (!readHeader(data + offset, size - offset, header)) {
            warning = "the stream breaks off" + where + " (no frame header)";
            break;
        }
        if (!sameFormat(header, first)) {
            warning = "the stream changes format" + where;
            break;
        }
        if (header.frameLength > size - offset) {
            warning = "the stream is cut short" + where + " (truncated file?)";
            break;
        }
        frame.assign(header.frameLength + kFramePadding, 0);
        std::memcpy(frame.data(), data + offset, header.frameLength);
        // Moved on before decoding, so the continue below cannot meet the same bytes twice. The
        // text in where was built earlier and still names the frame's start.
        offset += header.frameLength;

        NeAACDecFrameInfo info;
        std::memset(&info, 0, sizeof info);
        auto* out = static_cast<const int16_t*>(NeAACDecDecode(
            decoder.get(), &info, frame.data(), static_cast<unsigned long>(header.frameLength)));
        if (info.error != 0 || (info.samples > 0 && !out)) {
            const char* reason = NeAACDecGetErrorMessage(info.error);
            warning = "a frame does not decode" + where + " (" +
                      (reason ? reason : "decoder error") + ")";
            break;
        }
        if (info.samples == 0) {
            continue; // the decoder holds the first frame back for its overlap
        }
        if (info.channels < 1 || info.channels > 2) {
            error = std::to_string(info.channels) + " channels (only mono and stereo play)";
            return false;
        }
        if (info.samplerate == 0 || info.samples % info.channels != 0) {
            warning = "a frame decodes to nonsense" + where;
            break;
        }
        // channels stays 0 until a frame yields samples. The format comes from the decoder's
        // output, which can differ from what the header says.
        if (channels == 0) {
            rate = info.samplerate;
            channels = info.channels;
        } else if (info.samplerate != rate || info.channels != channels) {
            warning = "the decoded format changes" + where;
            break;
        }
        samples.insert(samples.end(), out, out + info.samples);
        // Dividing by channels counts moments, not values: at 44100 Hz the limit is 300 * 44100 =
        // 13230000. Checking after each insert keeps the excess to one decoded frame.
        if (double(samples.size() / channels) > kMaxSeconds * double(rate)) {
            error = "longer than " + std::to_string(int(kMaxSeconds)) + " s";
            return false;
        }
    }
    // Without samples there is no good start to keep, so the warning becomes the reason for
    // failing. pcm is written only on success.
    if (samples.empty()) {
        error = warning.empty() ? "the stream holds no sound" : warning;
        warning.clear();
        return false;
    }
    pcm = PcmBuffer(int(rate), int(channels), std::move(samples));
    return true;
}

} // namespace engine
