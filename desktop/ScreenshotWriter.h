// Writes an input script's screenshots under one folder (the script's own, or --shots DIR): the
// desktop main loop hands it each frame the script asks for, by the name the script gives. A
// picture reaches its file whole or not at all, so a full disk leaves no half PNG behind.
#pragma once

#include <string>

namespace engine {
class Renderer;
}

namespace desktop {

class ScreenshotWriter {
public:
    // `folder` must exist; relative folders are taken from the working directory.
    explicit ScreenshotWriter(std::string folder);

    // Writes the renderer's last frame as FOLDER/NAME, making the folders NAME names. NAME has
    // passed checkScreenshotName(). Logs "screenshot: PATH" once the file is in place, otherwise
    // one warning naming PATH and why, and leaves any earlier file at PATH as it was.
    bool save(engine::Renderer& renderer, const std::string& name) const;

    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
};

} // namespace desktop
