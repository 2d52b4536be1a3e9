/*
 * Turns PNG or JPEG bytes into packed RGBA rows, and writes such rows back out as PNG, to a file
 * or into memory. Decoding goes in a fixed order: sniff picks the format, a small header parser
 * finds the size so that bad dimensions are refused early, then SDL_image decodes, SDL converts to
 * RGBA and assign stores the result. assign is the one place that sets the size and pixels
 * together. Both PNG writers wrap the stored pixels in a temporary SDL surface, and the in-memory
 * one adds an SDL stream whose callbacks fill a byte vector. Failures return false with a reason
 * in error, and a failed decode leaves the earlier picture as it was.
 */
#include "engine/render/Image.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

namespace engine {

namespace {

// Larger pictures are refused before decoding: a forged header must not make us allocate
// gigabytes. No asset comes near this, and few GPUs take wider textures.
constexpr uint32_t kMaxSide = 16384;

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

void initDecoders() {
    // Pictures may be decoded on several threads; call_once lets one of them run the setup while
    // the others wait for it to end.
    static std::once_flag once;
    std::call_once(once, [] {
        int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
        // IMG_Init returns a mask of the formats that are ready, so both wanted bits must be
        // present in it.
        if ((IMG_Init(wanted) & wanted) != wanted) {
            // Not fatal: IMG_Load may still manage, and each failing decode reports its reason.
            ENGINE_WARN("image decoders incomplete: %s", IMG_GetError());
        }
    });
}

// Each byte is widened before its shift, because a byte of 0x80 or more shifted by 24 would not
// fit a signed int. The bytes 0, 0, 4, 0 give 1024.
uint32_t readBigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Reads the picture size from the PNG header chunk.
bool pngSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height,
             std::string& error) {
    // 33 bytes are the signature (8) plus the whole header chunk: length (4), type (4), data (13)
    // and checksum (4). The type therefore sits at 12, the width at 16 and the height at 20, and
    // the reads below stay in range.
    if (size < 33 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        error = "PNG data too short or without a header chunk";
        return false;
    }
    width = readBigEndian32(data + 16);
    height = readBigEndian32(data + 20);
    return true;
}

// Walks the JPEG marker segments up to the first scan to find the frame size, then checks that
// the end-of-image marker follows. The decoder pads a cut-off file with grey and reports
// success, so truncation has to be caught here. Inside entropy-coded data every 0xFF byte is
// followed by 0x00 or a restart marker, so an FF D9 pair there can only be the real end.
bool jpegSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height,
              std::string& error) {
    // Skips the FF D8 start marker, which sniff has already matched.
    size_t pos = 2;
    bool haveFrame = false;
    while (true) {
        while (pos < size && data[pos] == 0xFF) {
            ++pos; // fill bytes before a marker
        }
        if (pos >= size) {
            error = "JPEG data ends inside its headers";
            return false;
        }
        uint8_t marker = data[pos++];
        if (marker == 0xD9) {
            error = "JPEG data ends before its first scan";
            return false;
        }
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue; // markers without a length
        }
        if (pos + 2 > size) {
            error = "JPEG data ends inside a marker";
            return false;
        }
        // The length is big-endian and counts its own two bytes, so less than 2 is impossible. pos
        // still points at the length field, so adding it lands on the next marker: a length of 16
        // at position 4 leads to 20.
        size_t length = (size_t(data[pos]) << 8) | data[pos + 1];
        if (length < 2 || pos + length > size) {
            error = "JPEG marker segment runs past the end of the data";
            return false;
        }
        // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding conditioning).
        bool isFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            // 8 bytes hold the length (2), sample precision (1), height (2), width (2) and
            // component count (1). Height comes before width; the bytes 04 38 make 1080.
            if (length < 8) {
                error = "JPEG frame header too short";
                return false;
            }
            height = (uint32_t(data[pos + 3]) << 8) | data[pos + 4];
            width = (uint32_t(data[pos + 5]) << 8) | data[pos + 6];
            haveFrame = true;
        }
        pos += length;
        // The scan header itself has been stepped over by now, so pos is at the first byte of
        // compressed data, where the search below begins.
        if (marker == 0xDA) {
            break;
        }
    }
    if (!haveFrame) {
        error = "JPEG data has no frame header";
        return false;
    }
    for (size_t i = pos; i + 1 < size; ++i) {
        if (data[i] == 0xFF && data[i + 1] == 0xD9) {
            return true;
        }
    }
    error = "JPEG data is truncated (no end-of-image marker)";
    return false;
}

} // namespace

// Null or too short data is UNKNOWN, as the sizes are tested before any byte is read.
Image::Format Image::sniff(const uint8_t* data, size_t size) {
    if (data && size >= sizeof(kPngSignature) &&
        std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0) {
        return Format::PNG;
    }
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        return Format::JPEG;
    }
    return Format::UNKNOWN;
}

bool Image::decode(const std::vector<uint8_t>& bytes, std::string& error) {
    Format format = sniff(bytes.data(), bytes.size());
    if (format == Format::UNKNOWN) {
        error = bytes.empty() ? "no data" : "not a PNG or JPEG picture";
        return false;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    bool headerOk = format == Format::PNG
                        ? pngSize(bytes.data(), bytes.size(), width, height, error)
                        : jpegSize(bytes.data(), bytes.size(), width, height, error);
    if (!headerOk) {
        return false;
    }
    // Runs before any pixel memory is requested. A side of 16384 passes and 16385 does not.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        error = "picture size " + std::to_string(width) + "x" + std::to_string(height) +
                " is empty or larger than " + std::to_string(kMaxSide) + " on a side";
        return false;
    }

    initDecoders();
    // The stream reads straight from bytes without copying, so bytes has to outlive the decoding
    // call.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) {
        error = std::string("cannot read memory: ") + SDL_GetError();
        return false;
    }
    // The 1 hands the stream over: SDL_image closes it on success and on failure, so it must not
    // be closed here again.
    SDL_Surface* decoded = IMG_LoadTyped_RW(stream, 1, format == Format::PNG ? "PNG" : "JPG");
    if (!decoded) {
        error = std::string(format == Format::PNG ? "PNG" : "JPEG") +
                " decoding failed: " + IMG_GetError();
        return false;
    }
    // RGBA32 means the bytes lie in memory as R, G, B, A on either endianness, which is what
    // pixelRGBA expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        error = std::string("cannot convert to RGBA: ") + SDL_GetError();
        return false;
    }

    bool ok = SDL_LockSurface(rgba) == 0;
    if (ok) {
        size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
        std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(rgba->h));
        const auto* source = static_cast<const uint8_t*>(rgba->pixels);
        // Copied row by row because a surface's pitch may exceed width * 4; one big copy would
        // carry the padding into the picture and slant it.
        for (int row = 0; row < rgba->h; ++row) {
            std::memcpy(pixels.data() + rowBytes * row,
                        source + static_cast<size_t>(rgba->pitch) * row, rowBytes);
        }
        SDL_UnlockSurface(rgba);
        assign(rgba->w, rgba->h, std::move(pixels));
    } else {
        error = std::string("cannot read decoded pixels: ") + SDL_GetError();
    }
    SDL_FreeSurface(rgba);
    return ok;
}

bool Image::load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open file";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = path + ": read error";
        return false;
    }
    // decode fills a separate string so that the path can be put in front of its reason.
    std::string reason;
    if (!decode(bytes, reason)) {
        error = path + ": " + reason;
        return false;
    }
    return true;
}

bool Image::savePNG(const std::string& path, std::string& error) const {
    if (width_ <= 0 || height_ <= 0) {
        error = path + ": cannot save an empty picture";
        return false;
    }
    initDecoders();
    // SDL only reads through this pointer; the surface does not outlive the call.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_,
                                           32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = path + ": " + SDL_GetError();
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) {
        error = path + ": cannot write PNG: " + IMG_GetError();
    }
    SDL_FreeSurface(surface);
    return ok;
}

namespace {

// An SDL stream that appends to a byte vector, with seeking for encoders that go back.
struct MemoryStream {
    // Borrowed from the caller of encodePNG.
    std::vector<uint8_t>* bytes;
    // May lie past the end after a seek; the vector grows only on the next write.
    size_t position;
};

MemoryStream& streamOf(SDL_RWops* context) {
    return *static_cast<MemoryStream*>(context->hidden.unknown.data1);
}

Sint64 streamSize(SDL_RWops* context) {
    return static_cast<Sint64>(streamOf(context).bytes->size());
}

// Any whence other than SET or CUR counts from the end. With 100 bytes and position 40, an offset
// of -10 gives 30 from CUR and 90 from the end.
Sint64 streamSeek(SDL_RWops* context, Sint64 offset, int whence) {
    MemoryStream& stream = streamOf(context);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(stream.position)
                                                : static_cast<Sint64>(stream.bytes->size());
    if (base + offset < 0) {
        // SDL_SetError returns -1, the failure value of a seek; the position stays unchanged.
        return SDL_SetError("seek before the start of the picture");
    }
    stream.position = static_cast<size_t>(base + offset);
    return base + offset;
}

size_t streamRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

// Overwrites what is there and extends the vector as needed: 4 bytes written at position 8 of 10
// replace two and append two. The result counts objects, not bytes, as SDL expects.
size_t streamWrite(SDL_RWops* context, const void* data, size_t size, size_t count) {
    MemoryStream& stream = streamOf(context);
    const size_t length = size * count;
    if (stream.bytes->size() < stream.position + length) {
        stream.bytes->resize(stream.position + length);
    }
    std::memcpy(stream.bytes->data() + stream.position, data, length);
    stream.position += length;
    return count;
}

// Nothing to release: encodePNG owns the stream state and frees the context itself.
int streamClose(SDL_RWops*) {
    return 0;
}

} // namespace

bool Image::encodePNG(std::vector<uint8_t>& png, std::string& error) const {
    png.clear();
    if (width_ <= 0 || height_ <= 0) {
        error = "cannot encode an empty picture";
        return false;
    }
    initDecoders();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_,
                                           32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    // If the surface failed, no stream is allocated, so SDL's error text is still the surface's;
    // freeing a null surface below does nothing.
    SDL_RWops* output = surface ? SDL_AllocRW() : nullptr;
    if (!output) {
        error = SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    MemoryStream stream{&png, 0};
    output->size = streamSize;
    output->seek = streamSeek;
    output->read = streamRead;
    output->write = streamWrite;
    output->close = streamClose;
    output->hidden.unknown.data1 = &stream;
    // The 0 leaves the stream open for this function to free.
    const bool ok = IMG_SavePNG_RW(surface, output, 0) == 0;
    if (!ok) {
        error = std::string("cannot encode PNG: ") + IMG_GetError();
        // Drops whatever was written before the failure, so the caller never gets half a file.
        png.clear();
    }
    SDL_FreeRW(output);
    SDL_FreeSurface(surface);
    return ok;
}

// Needs exactly width * height * 4 bytes: a 2x3 picture takes 24. Debug builds assert on a
// mismatch, others end up with an empty picture. Zero sides with no bytes pass the assert and
// clear the picture.
void Image::assign(int width, int height, std::vector<uint8_t> rgba) {
    assert(rgba.size() == static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4 &&
           "Image::assign needs width * height * 4 bytes of RGBA");
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        width_ = 0;
        height_ = 0;
        pixels_.clear();
        return;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
}

// Packs red into the top byte, so opaque red is 0xFF0000FF. Outside the picture it gives 0, the
// same as a transparent black pixel.
uint32_t Image::pixelRGBA(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    // Rows are packed without gaps: in a picture 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 =
    // 36.
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

} // namespace engine
