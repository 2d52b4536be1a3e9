/*
 * Stores the frames of a sheet, cutting each to its visible pixels on request. The untrimmed size
 * and the position of the cut are kept with the picture, so its original place can be worked out
 * later.
 */
#include "core/SpriteSheet.h"

#include <cstdint>
#include <stdexcept>

namespace art {

// Takes ownership of the picture. Names must be unique within the sheet, and a repeat is refused
// before anything is stored.
void SpriteSheet::add(const std::string& frameName, Picture picture, bool trim) {
    for (const auto& f : frames_)
        if (f.name == frameName)
            throw std::invalid_argument("sheet " + name_ + ": frame " + frameName + " added twice");
    int w = picture.width(), h = picture.height();
    // The bounds start inside out, so the first visible pixel sets all four. If none is found,
    // maxX stays -1, which is the test used below.
    int minX = w, minY = h, maxX = -1, maxY = -1;
    if (trim) {
        const unsigned char* data = picture.data();
        int stride = picture.stride();
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
            for (int x = 0; x < w; ++x) {
                // The top byte is alpha, so even the faintest pixel counts as visible.
                if (row[x] >> 24) {
                    if (x < minX)
                        minX = x;
                    if (x > maxX)
                        maxX = x;
                    if (y < minY)
                        minY = y;
                    if (y > maxY)
                        maxY = y;
                }
            }
        }
    }
    Frame frame;
    frame.name = frameName;
    // The size was read before the picture may be moved away below. An empty frame therefore still
    // reports its full size although its picture is 1 x 1.
    frame.sourceWidth = w;
    frame.sourceHeight = h;
    if (!trim || maxX < 0) {
        // Untrimmed, or nothing visible: keep it whole (an empty frame stays 1 x 1 at least).
        if (trim)
            frame.picture = Picture(1, 1);
        else
            frame.picture = std::move(picture);
    } else {
        frame.trimX = minX;
        frame.trimY = minY;
        // The bounds are inclusive, hence the + 1: columns 3 to 10 are 8 wide.
        frame.picture = picture.crop(minX, minY, maxX - minX + 1, maxY - minY + 1);
    }
    frames_.push_back(std::move(frame));
}

} // namespace art
