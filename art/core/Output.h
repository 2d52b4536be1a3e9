// Where the generator's files go. Every picture, sheet, layout, font and particle file is
// written through here into the Resources tree: pictures and sprite sheets under "scene3",
// layouts, fonts and particle effects under "scene4" (the game searches both). Each picture and
// sheet frame is also kept, small, for the contact sheet a person reviews.
#pragma once

#include "core/Layout.h"
#include "core/Picture.h"
#include "core/Plist.h"
#include "core/SpriteSheet.h"

#include <filesystem>
#include <string>
#include <vector>

namespace art {

class Output {
public:
    explicit Output(std::filesystem::path resourcesRoot);

    static constexpr const char* kPictures = "scene3";
    static constexpr const char* kLayouts = "scene4";

    // A PNG picture under scene3 (the name is used as given: "5lanes" has no extension).
    void png(const std::string& name, const Picture& picture);
    // A JPEG picture under scene3 (opaque; alpha is dropped over black).
    void jpeg(const std::string& name, const Picture& picture, int quality = 90);
    // A sprite sheet under scene3: name.plist and its page name.png.
    void sheet(const SpriteSheet& sheet);
    // A layout file under scene4.
    void layout(const std::string& name, const Layout& layout);
    // A particle effect (property list) under scene4.
    void particle(const std::string& name, const PlistDict& effect);
    // A bitmap font under scene4: the .fnt text and its page pictures (named in the text).
    void font(const std::string& fntName, const std::string& fntText,
              const std::vector<std::pair<std::string, const Picture*>>& pages);
    // Any other file, in the given folder.
    void file(const std::string& folder, const std::string& name, const std::string& bytes);

    // Shows a picture on the contact sheet only (collision overlays, previews).
    void review(const std::string& caption, const Picture& picture);

    // The contact sheet: every picture and frame written, with its name.
    void writeContactSheet(const std::filesystem::path& path) const;

    int filesWritten() const { return filesWritten_; }

private:
    std::filesystem::path pathFor(const std::string& folder, const std::string& name);
    void remember(const std::string& caption, const Picture& picture);

    std::filesystem::path root_;
    int filesWritten_ = 0;
    struct Thumb {
        std::string caption;
        int width, height; // the full picture's size
        Picture picture;
    };
    std::vector<Thumb> thumbs_;
};

} // namespace art
