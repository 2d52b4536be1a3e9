// Decoded picture pixels (RGBA, 8 bits per channel, rows top to bottom), and PNG encoding.
// The file type is sniffed from the content, never from the name: "5lanes" has no extension.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    enum class Format { UNKNOWN, PNG, JPEG };

    // Detects PNG and JPEG by their signatures.
    static Format sniff(const uint8_t* data, size_t size);

    // Decodes PNG or JPEG bytes; on failure returns false and sets error.
    bool decode(const std::vector<uint8_t>& bytes, std::string& error);
    // Reads and decodes a file.
    bool load(const std::string& path, std::string& error);
    // Writes the pixels as a PNG file.
    bool savePNG(const std::string& path, std::string& error) const;
    // The pixels as PNG bytes, for a caller that writes the file its own way (atomically).
    bool encodePNG(std::vector<uint8_t>& png, std::string& error) const;

    void assign(int width, int height, std::vector<uint8_t> rgba);
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // The pixel at (x, y), y counted from the top row.
    uint32_t pixelRGBA(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

} // namespace engine
