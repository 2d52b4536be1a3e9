/*
 * Turns pictures into files and layout nodes for one district. A caller constructs the builder,
 * adds sky, sprites, walls, pieces and boards in turn, and calls write() last, since that is what
 * hands the collected layout to the output. The adding methods hang their nodes on the same 1920
 * by 1080 root, so depth comes from z. Pictures go out through picture(), whose name is built from
 * prefix and role, so two pictures given the same role in one district share a file name.
 */
#include "scenery/DistrictBuilder.h"

#include "fonts/FontNames.h"

#include <cmath>
#include <stdexcept>

namespace art::scenery {

DistrictBuilder::DistrictBuilder(Output& out, std::string prefix, double horizon, int duration)
    : out_(out), prefix_(std::move(prefix)), horizon_(horizon), layout_("root", duration) {
    layout_.root().size(1920, 1080);
}

std::string DistrictBuilder::picture(const std::string& what, const Picture& art) {
    std::string name = "sc_" + prefix_ + "_" + what + ".png";
    out_.png(name, art);
    return name;
}

// The light is rounded to whole channels first, so the divisor is the very number the node gets:
// red 0.45 becomes 115, the art is multiplied by 255/115, about 2.22, and the node's 115 undoes
// it. White light skips both steps.
void DistrictBuilder::sky(const std::string& name, Picture art, const Rgb& light) {
    auto channel = [](double v) { return int(std::lround(v * 255)); };
    int r = channel(light.r), g = channel(light.g), b = channel(light.b);
    LayoutNode node = art::sprite(name, "").anchor(0, 0).z(kSkyZ);
    if (r != 255 || g != 255 || b != 255) {
        tint(art, {255.0 / r, 255.0 / g, 255.0 / b});
        node.colour(r, g, b);
    }
    node.set("image", picture(name, art));
    layout_.root().add(std::move(node));
}

void DistrictBuilder::sprite(const std::string& name, const std::string& image, double x, double y,
                             int z, int opacity) {
    LayoutNode node = art::sprite(name, image).anchor(0, 0).pos(x, y).z(z);
    if (opacity != 255)
        node.opacity(opacity);
    layout_.root().add(std::move(node));
}

void DistrictBuilder::piece(const std::string& name, const Picture& art) {
    // The limits are inclusive and tested before the picture is written: a width of 1100 passes,
    // 1101 throws.
    if (art.width() < 500 || art.width() > 1100 || art.height() < 200 || art.height() > 600)
        throw std::runtime_error("scenery piece " + name + " is " + std::to_string(art.width()) +
                                 " x " + std::to_string(art.height()));
    layout_.root().add(art::sprite(name, picture(name, art))
                           .anchor(0, 0)
                           .pos(kPieceX, horizon_ - kFoot)
                           .visible(true)
                           .z(kPieceZ));
}

void DistrictBuilder::board(const std::string& name, const BoardArt& art) {
    LayoutNode node = art::sprite(name, picture(name, art.picture))
                          .anchor(0, 0)
                          .pos(kPieceX, horizon_ - kFoot)
                          .visible(true)
                          .z(kPieceZ);
    auto channel = [](double v) { return int(std::lround(v * 255)); };
    // signY counts down from the picture's top, but the label's y counts up from the board's
    // bottom left corner, hence the subtraction.
    LayoutNode label = art::label("name", "", fonts::kBoard)
                           .pos(art.signX, art.picture.height() - art.signY)
                           .colour(channel(art.ink.r), channel(art.ink.g), channel(art.ink.b));
    if (art.textScale != 1)
        label.scale(art.textScale);
    node.add(std::move(label));
    layout_.root().add(std::move(node));
}

void DistrictBuilder::wall(const std::string& name, const Picture& art, double x, double y) {
    if (art.width() != 1920)
        throw std::runtime_error("wall tile " + name + " must be 1920 wide");
    sprite(name, picture(name, art), x, y, kWallZ);
}

void DistrictBuilder::write(const std::string& fileName) {
    out_.layout(fileName, layout_);
}

} // namespace art::scenery
