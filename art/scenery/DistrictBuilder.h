// Builds one scenery layout: writes each picture under a district prefix and places it as a
// sprite of the layout's root, at the depth its role gives it (sky, backdrop, wall, piece).
// Pieces and boards start off screen to the right, standing on the district's horizon.
#pragma once

#include "core/Output.h"
#include "scenery/SceneryKit.h"

#include <string>

namespace art::scenery {

// Where the game keeps a piece waiting until it scrolls in.
inline constexpr double kPieceX = 2862.94;

// Depths inside a district layout: sky < far backdrop < walls < pieces and boards.
enum Depth { kSkyZ = -100, kBackdropZ = -50, kDecorZ = -40, kWallZ = 0, kPieceZ = 10 };

// A bus-stop board picture and where its name goes.
struct BoardArt {
    Picture picture;
    double signX = 0, signY = 0; // centre of the sign, picture pixels (y down)
    Rgb ink;                     // colour of the stop's name
    double textScale = 1;
};

class DistrictBuilder {
public:
    DistrictBuilder(Output& out, std::string prefix, double horizon, int duration);

    Layout& layout() { return layout_; }
    double horizon() const { return horizon_; }

    // Writes the picture as "sc_<prefix>_<what>.png" and returns that file name.
    std::string picture(const std::string& what, const Picture& art);
    // A full-screen sky at the back. The clouds hang on it and take its colour, so a sky tinted
    // for the hour (night, sunset) is drawn brightened by the same amount and tinted back by
    // its node's colour: the sky looks as drawn, the clouds take on the hour's light.
    void sky(const std::string& name, Picture art, const Rgb& light = Rgb{1, 1, 1});
    // A sprite at (x, y), anchor (0, 0), with the given depth; a picture name already written
    // may be given instead of art.
    void sprite(const std::string& name, const std::string& image, double x, double y, int z,
                int opacity = 255);
    // A scenery piece: waits at kPieceX with its foot under the horizon.
    void piece(const std::string& name, const Picture& art);
    // A bus-stop board: a piece with its "name" label on the sign.
    void board(const std::string& name, const BoardArt& art);
    // A wall tile: exactly one screen wide.
    void wall(const std::string& name, const Picture& art, double x, double y);

    void write(const std::string& fileName);

private:
    Output& out_;
    std::string prefix_;
    double horizon_;
    Layout layout_;
};

} // namespace art::scenery
