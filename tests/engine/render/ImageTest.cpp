/*
 * Exercises the engine's Image: recognising a format from leading bytes, decoding PNG and JPEG,
 * encoding PNG, and refusing bad input with a message. The helpers build pictures in memory,
 * encode them into a temporary directory that lives as long as the test, and read the encoded
 * bytes back. The tests hand those bytes to the decoder whole, cut short or altered, then compare
 * pixels, sizes and error text. All input is made on the spot, so the tests depend on no picture
 * files being installed.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace engine;

namespace {

// A fresh directory that its destructor removes with all its contents. Declare it first in a test,
// so that it outlives whatever uses its files.
struct TempDirectory {
    std::filesystem::path path;
    TempDirectory() {
        // mkdtemp replaces the six X's in place and returns a pointer into this same buffer, so
        // the string must be writable; the assignment to path copies the result before the buffer
        // goes away.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "image-test-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDirectory() {
        // The error_code overload reports a failed removal here instead of throwing, which inside
        // a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// Gives an empty vector if the file cannot be opened. The stream buffer iterators take raw bytes,
// so whitespace inside binary data is not skipped.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every pixel different, alpha included, so a swapped channel or row shows.
Image patternImage(int width, int height) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The casts wrap modulo 256. Pixel (3, 2) becomes 133, 113, 29, 236: 3 * 37 + 2 * 11,
            // 2 * 53 + 7, (3 ^ 2) * 29 and 255 - 9 - 10.
            rgba.push_back(static_cast<uint8_t>(x * 37 + y * 11));
            rgba.push_back(static_cast<uint8_t>(y * 53 + 7));
            rgba.push_back(static_cast<uint8_t>((x ^ y) * 29));
            rgba.push_back(static_cast<uint8_t>(255 - x * 3 - y * 5));
        }
    }
    Image image;
    image.assign(width, height, std::move(rgba));
    return image;
}

// Incompressible pixels: the PNG's image data then fills most of the file.
Image noiseImage(int side) {
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
    // The fixed seed gives the same picture on each run, so a failure can be repeated.
    uint32_t state = 12345;
    for (uint8_t& byte : rgba) {
        state = state * 1103515245u + 12345u;
        // The top byte is used because the low bits of a generator modulo 2^32 repeat after short
        // periods, which would let the PNG compress.
        byte = static_cast<uint8_t>(state >> 24);
    }
    Image image;
    image.assign(side, side, std::move(rgba));
    return image;
}

// Reuses one file name, so a later call overwrites the file; earlier results are unaffected
// because the bytes are returned by value. The check is an EXPECT because ASSERT cannot be used in
// a function that returns a value.
std::vector<uint8_t> pngBytes(const Image& image, const TempDirectory& dir) {
    std::string error;
    std::string path = dir.file("made.png");
    EXPECT_TRUE(image.savePNG(path, error)) << error;
    return readFile(path);
}

// A JPEG of one flat colour, made with SDL_image's encoder.
std::vector<uint8_t> jpegBytes(int width, int height, SDL_Color color, const TempDirectory& dir) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // The alpha of color is ignored: the surface is filled opaque.
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, 255));
    std::string path = dir.file("made.jpg");
    EXPECT_EQ(IMG_SaveJPG(surface, path.c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    return readFile(path);
}

// Overwrites bytes from offset at on and never lengthens the data: values that would fall past the
// end are dropped. The vector is taken by value, so the caller's copy stays intact.
std::vector<uint8_t> patched(std::vector<uint8_t> bytes, size_t at,
                             std::initializer_list<uint8_t> values) {
    for (uint8_t value : values) {
        if (at < bytes.size()) {
            bytes[at++] = value;
        }
    }
    return bytes;
}

} // namespace

TEST(Image, SniffsPngAndJpegFromTheirSignaturesOnly) {
    struct Case {
        std::vector<uint8_t> bytes;
        Image::Format format;
    };
    // The cases sit on both sides of the limits: eight matching bytes make a PNG and seven do not,
    // three make a JPEG and two do not.
    const Case cases[] = {
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0}, Image::Format::PNG},
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, Image::Format::PNG},
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a}, Image::Format::UNKNOWN}, // one byte short
        {{0x89, 'P', 'N', 'G', '\n', '\n', 0x1a, '\n'}, Image::Format::UNKNOWN},
        {{0xFF, 0xD8, 0xFF, 0xE0}, Image::Format::JPEG},
        {{0xFF, 0xD8, 0xFF}, Image::Format::JPEG},
        {{0xFF, 0xD8}, Image::Format::UNKNOWN},
        {{0xFF, 0xD9, 0xFF}, Image::Format::UNKNOWN},
        {{'G', 'I', 'F', '8', '9', 'a'}, Image::Format::UNKNOWN},
        {{}, Image::Format::UNKNOWN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Image::sniff(c.bytes.data(), c.bytes.size()), c.format)
            << "case of " << c.bytes.size() << " bytes";
    }
    // A null pointer must be refused even when the length claims there is data to read.
    EXPECT_EQ(Image::sniff(nullptr, 8), Image::Format::UNKNOWN);
}

TEST(Image, PngRoundTripKeepsEveryChannelOfEveryPixelInRowOrder) {
    TempDirectory dir;
    // Width and height differ, so exchanging them anywhere on the way would show.
    Image original = patternImage(7, 5);
    std::string error;
    ASSERT_TRUE(original.savePNG(dir.file("pattern.png"), error)) << error;

    Image loaded;
    ASSERT_TRUE(loaded.load(dir.file("pattern.png"), error)) << error;
    ASSERT_EQ(loaded.width(), 7);
    ASSERT_EQ(loaded.height(), 5);
    EXPECT_EQ(loaded.pixels(), original.pixels());
    // pixelRGBA packs R in the high byte and counts y from the top row.
    const uint8_t* p = original.pixels().data() + (2 * 7 + 3) * 4;
    EXPECT_EQ(loaded.pixelRGBA(3, 2),
              (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]);
    EXPECT_EQ(loaded.pixelRGBA(7, 0), 0u) << "outside the picture";
    EXPECT_EQ(loaded.pixelRGBA(0, -1), 0u);
}

TEST(Image, EncodesInMemoryTheSamePngItSaves) {
    TempDirectory dir;
    const Image original = patternImage(33, 17);
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(original.encodePNG(png, error)) << error;
    EXPECT_EQ(png, pngBytes(original, dir));
    Image decoded;
    ASSERT_TRUE(decoded.decode(png, error)) << error;
    EXPECT_EQ(decoded.pixels(), original.pixels());

    // png still holds the earlier encoding at this point, so finding it empty afterwards shows
    // that a failed encode clears its output.
    EXPECT_FALSE(Image().encodePNG(png, error)) << "nothing to encode";
    EXPECT_TRUE(png.empty());
}

TEST(Image, DecodesJpegWithoutAnExtensionByItsContent) {
    TempDirectory dir;
    std::vector<uint8_t> bytes = jpegBytes(24, 16, {200, 40, 90, 255}, dir);
    ASSERT_EQ(Image::sniff(bytes.data(), bytes.size()), Image::Format::JPEG);
    {
        // The inner block closes the stream, which flushes the bytes to disk before load() reads
        // them.
        std::ofstream out(dir.file("5lanes"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    Image image;
    std::string error;
    ASSERT_TRUE(image.load(dir.file("5lanes"), error)) << error;
    ASSERT_EQ(image.width(), 24);
    ASSERT_EQ(image.height(), 16);
    uint32_t pixel = image.pixelRGBA(12, 8);
    // JPEG is lossy, so the colours are compared with a margin of 6.
    EXPECT_NEAR(int(pixel >> 24), 200, 6);
    EXPECT_NEAR(int((pixel >> 16) & 0xFF), 40, 6);
    EXPECT_NEAR(int((pixel >> 8) & 0xFF), 90, 6);
    EXPECT_EQ(pixel & 0xFF, 255u) << "JPEG pixels are opaque";
}

TEST(Image, RefusesGarbageTruncatedAndOversizedDataWithAReason) {
    TempDirectory dir;
    std::vector<uint8_t> png = pngBytes(noiseImage(64), dir);
    std::vector<uint8_t> jpeg = jpegBytes(64, 48, {10, 200, 30, 255}, dir);
    // These minimum sizes keep the fixed cuts below inside the data and well short of its end.
    ASSERT_GT(png.size(), 1000u);
    ASSERT_GT(jpeg.size(), 300u);

    // length must not exceed bytes.size(), or the end iterator would pass the vector's end.
    auto cut = [](const std::vector<uint8_t>& bytes, size_t length) {
        return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(length));
    };
    // The header's width is the four bytes from offset 16.
    std::vector<uint8_t> hugePng = patched(png, 16, {0x00, 0xFF, 0x00, 0x00});
    std::vector<uint8_t> zeroWidthPng = patched(png, 16, {0, 0, 0, 0});

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The PNG signature takes 8 bytes and the header chunk 25, so a cut at 20 falls just after the
    // width and one at 40 falls 7 bytes into the next chunk.
    const Case cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"png signature only", cut(png, 8)},
        {"png cut inside its header", cut(png, 20)},
        {"png cut after its header", cut(png, 40)},
        {"png cut in half", cut(png, png.size() / 2)},
        {"png huge size", hugePng},
        {"png zero width", zeroWidthPng},
        {"jpeg start marker only", cut(jpeg, 3)},
        {"jpeg cut inside its headers", cut(jpeg, 30)},
        {"jpeg cut in half", cut(jpeg, jpeg.size() / 2)},
        {"jpeg missing its last byte", cut(jpeg, jpeg.size() - 1)},
    };
    for (const Case& c : cases) {
        Image image;
        std::string error;
        EXPECT_FALSE(image.decode(c.bytes, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // A refused decode must also leave the image empty, not with a size taken from the header.
        EXPECT_EQ(image.width(), 0) << c.name;
    }
}

TEST(Image, SurvivesCorruptedBytesAnywhereInAPngOrJpeg) {
    TempDirectory dir;
    const std::vector<uint8_t> sources[] = {pngBytes(patternImage(16, 16), dir),
                                            jpegBytes(16, 16, {1, 2, 3, 255}, dir)};
    for (const std::vector<uint8_t>& source : sources) {
        for (size_t at = 0; at < source.size(); at += 5) {
            std::vector<uint8_t> bytes = source;
            // The XOR flips four bits, so the byte is certain to change; one byte is damaged per
            // attempt, at offsets 0, 5, 10 and so on.
            bytes[at] ^= 0x5A;
            Image image;
            std::string error;
            // Either outcome is fine; what matters is no crash and a consistent result.
            if (image.decode(bytes, error)) {
                EXPECT_EQ(image.pixels().size(), size_t(image.width()) * image.height() * 4);
            } else {
                EXPECT_FALSE(error.empty());
            }
        }
    }
}

TEST(Image, FileErrorsNameTheFile) {
    TempDirectory dir;
    Image image;
    std::string error;
    EXPECT_FALSE(image.load(dir.file("no such picture.png"), error));
    EXPECT_NE(error.find("no such picture.png"), std::string::npos) << error;

    {
        std::ofstream out(dir.file("notes.png"));
        out << "not a picture";
    }
    // Cleared before each further attempt, so the text examined cannot be left over from the
    // previous failure.
    error.clear();
    EXPECT_FALSE(image.load(dir.file("notes.png"), error));
    EXPECT_NE(error.find("notes.png"), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(Image().savePNG(dir.file("empty.png"), error)) << "nothing to save";
    EXPECT_NE(error.find("empty.png"), std::string::npos) << error;

    error.clear();
    // The folder does not exist, so here a valid picture fails on the file itself, unlike the
    // empty picture above.
    EXPECT_FALSE(patternImage(2, 2).savePNG(dir.file("missing folder/shot.png"), error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
}
