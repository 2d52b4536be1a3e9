// Frames gathered for one sprite sheet ("coin" → coin.plist + coin.png). Frames are trimmed to
// their visible pixels and packed; each keeps its untrimmed size and offset, so the frames of
// one animation stay in register.
#pragma once

#include "core/Picture.h"

#include <string>
#include <vector>

namespace art {

class SpriteSheet {
public:
    // name without extension: the sheet becomes name.plist with its page name.png.
    explicit SpriteSheet(std::string name) : name_(std::move(name)) {}

    // Adds a frame; trim drops fully transparent borders (the frame keeps its full size).
    void add(const std::string& frameName, Picture picture, bool trim = true);

    const std::string& name() const { return name_; }

    struct Frame {
        std::string name;
        Picture picture;     // the trimmed picture
        int sourceWidth = 0; // untrimmed size
        int sourceHeight = 0;
        int trimX = 0; // where the trimmed picture lies in the untrimmed one (y down)
        int trimY = 0;
    };
    const std::vector<Frame>& frames() const { return frames_; }

private:
    std::string name_;
    std::vector<Frame> frames_;
};

} // namespace art
