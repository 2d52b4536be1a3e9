/*
 * Runs the obstacle, coin, pickup, effect and HUD generators in turn on one Output, and passes
 * captioned pictures on for review, also saving them as PNGs when VV_ART_REVIEW_DIR names a
 * folder.
 */
#include "Generators.h"
#include "obstacles/ObstacleArt.h"

#include <cairo.h>

#include <cstdlib>
#include <filesystem>

namespace art {

namespace obstacles {

void review(Output& out, const std::string& caption, const Picture& picture) {
    out.review(caption, picture);
    const char* dir = std::getenv("VV_ART_REVIEW_DIR");
    if (!dir || !*dir)
        return;
    std::filesystem::create_directories(dir);
    std::string file = caption;
    // A slash left in the name would point into a subfolder: "road/big hole" is saved as
    // road_big_hole.png.
    for (char& c : file)
        if (c == '/' || c == ' ')
            c = '_';
    cairo_surface_flush(picture.surface());
    cairo_surface_write_to_png(picture.surface(),
                               (std::filesystem::path(dir) / (file + ".png")).c_str());
}

} // namespace obstacles

void makeObstaclesAndHud(Output& out) {
    obstacles::makeObstacles(out);
    obstacles::makeCoins(out);
    obstacles::makePickups(out);
    obstacles::makeEffects(out);
    obstacles::makeHud(out);
}

} // namespace art
