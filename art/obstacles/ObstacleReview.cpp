// Review strips for a person checking the obstacles: each kind on a 1920-wide road at the lanes
// the game places it, with the collision areas the game computes from its bounding box
// (ground red, air blue, area lists orange) and the rider's body and head boxes at x 260.
// Nothing here is a game file; the strips only go to the contact sheet.
#include "obstacles/ObstacleArt.h"

#include "core/Draw.h"

#include <algorithm>
#include <string>
#include <vector>

namespace art::obstacles {

namespace {

constexpr int kStripWidth = 1920, kStripHeight = 780;

struct Box {
    double x, y, w, h; // design points, y up
};

enum class Kind { Barrel, Tyre, Pothole, Block, Crevice, Ramp, Overhead };

struct Area {
    Box box;
    Rgb colour;
};

// The areas the game builds for an obstacle whose sprite stands at (x, laneY).
std::vector<Area> areasOf(Kind kind, const ObstacleShape& s, double x, double laneY) {
    const double W = s.width, H = s.height;
    const double minX = x - s.anchorX * W, minY = laneY - s.anchorY * H;
    const double midY = minY + H / 2, maxY = minY + H;
    const Rgb ground = Rgb::hex(0xff2020), air = Rgb::hex(0x2060ff), list = Rgb::hex(0xff9a10);
    switch (kind) {
    case Kind::Barrel:
    case Kind::Tyre:
        return {{{minX, minY, 0.35 * W, 0.3 * H}, ground}, {{minX, midY, 0.1 * W, 0.3 * H}, air}};
    case Kind::Pothole:
        return {{{minX, minY, 0.25 * W, H}, ground}};
    case Kind::Block:
        return {{{minX + 0.025 * W, minY - 10, W - 0.5 * W, 233}, ground},
                {{minX + 0.65 * W, minY + 0.5 * H, 0.08 * W, 0.5 * H}, air}};
    case Kind::Ramp:
        return {{{minX + 0.1 * W, minY, 0.8 * W, 0.5 * H}, ground},
                {{minX + 0.5 * W, maxY - 0.3 * H, 0.4 * W, 0.3 * H}, air}};
    case Kind::Crevice:
        return {{{minX, minY + 0.08 * H, 0.25 * W, 0.167 * H}, list},
                {{minX + 0.3 * W, minY + 0.43 * H, 0.25 * W, 0.167 * H}, list},
                {{minX + 0.51 * W, minY + 0.76 * H, 0.25 * W, 0.167 * H}, list}};
    case Kind::Overhead: {
        std::vector<Area> areas;
        const double fx[] = {0.81, 0.75, 0.64, 0.54, 0.44}, fy[] = {0.05, 0.17, 0.27, 0.40, 0.52};
        for (int i = 0; i < 5; ++i)
            areas.push_back({{minX + fx[i] * W, minY + fy[i] * H, 50, 200}, list});
        return areas;
    }
    }
    return {};
}

double flipY(double y) {
    return kStripHeight - y;
}

void outlineBox(cairo_t* cr, const Box& b, const Rgb& colour, double width, bool dashed = false) {
    cairo_rectangle(cr, b.x, flipY(b.y + b.h), b.w, b.h);
    setColour(cr, colour.withAlpha(0.16));
    cairo_fill_preserve(cr);
    if (dashed) {
        const double dash[] = {10, 6};
        cairo_set_dash(cr, dash, 2, 0);
    }
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void drawRoad(cairo_t* cr) {
    setColour(cr, palette::skyBottom);
    cairo_paint(cr);
    cairo_rectangle(cr, 0, flipY(620), kStripWidth, 620);
    setColour(cr, palette::asphalt);
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        double y = kLaneY[i];
        // The lane's ground line, and the dashed divider above the lane.
        cairo_move_to(cr, 0, flipY(y));
        cairo_line_to(cr, kStripWidth, flipY(y));
        setColour(cr, Rgb::hex(0xffffff, 0.25));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        if (i < 4) {
            const double dash[] = {60, 40};
            cairo_set_dash(cr, dash, 2, 0);
            cairo_move_to(cr, 0, flipY(y + 60));
            cairo_line_to(cr, kStripWidth, flipY(y + 60));
            setColour(cr, palette::laneWhite);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
        }
        drawText(cr, Face::Bold, 22, "lane " + std::to_string(i), 8, flipY(y) - 6, Align::Left,
                 palette::white);
    }
}

struct Placed {
    int lane;
    double x;
};

// The rider's sprite box (white), body (green) and head (purple) driving in a lane; at the top
// of a jump from that lane only the body counts, drawn dashed in cyan.
void drawRider(cairo_t* cr, int lane, bool jumpTop) {
    const double y = kLaneY[lane] + (jumpTop ? 350 : 0);
    const double minX = kRiderX - kRiderWidth / 2;
    const Box body{minX + 0.35 * minX, y, 0.85 * kRiderWidth, 0.35 * kRiderHeight};
    if (jumpTop) {
        outlineBox(cr, body, Rgb::hex(0x20e0e0), 3, true);
        return;
    }
    outlineBox(cr, {minX, y, kRiderWidth, kRiderHeight}, Rgb::hex(0xffffff), 2, true);
    outlineBox(cr, body, Rgb::hex(0x20e040), 3);
    outlineBox(cr,
               {kRiderX + 0.125 * kRiderWidth, y + kRiderHeight / 2, 0.25 * kRiderWidth,
                0.5 * kRiderHeight},
               Rgb::hex(0xd040ff), 3);
}

Picture strip(Kind kind, const ObstacleShape& shape, const Picture& picture,
              std::vector<Placed> placed, std::vector<int> riderLanes, const std::string& note) {
    Picture pic(kStripWidth, kStripHeight);
    cairo_t* cr = pic.cr();
    drawRoad(cr);
    // Farther lanes first, as the game orders them by y.
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return kLaneY[a.lane] > kLaneY[b.lane]; });
    for (const Placed& p : placed) {
        double minX = p.x - shape.anchorX * shape.width;
        double minY = kLaneY[p.lane] - shape.anchorY * shape.height;
        cairo_set_source_surface(cr, picture.surface(), minX, flipY(minY + shape.height));
        cairo_paint(cr);
    }
    for (const Placed& p : placed)
        for (const Area& a : areasOf(kind, shape, p.x, kLaneY[p.lane]))
            outlineBox(cr, a.box, a.colour, 3);
    for (int lane : riderLanes)
        drawRider(cr, lane, false);
    if (!riderLanes.empty())
        drawRider(cr, riderLanes.front(), true);
    drawText(cr, Face::Black, 30, std::string(shape.file) + ": " + note, 20, 40, Align::Left,
             palette::outline);
    return pic;
}

} // namespace

// A copy whose ground area's left edge touches the rider's body at x 403.5 shows the moment
// of contact; the others show the look across the lanes.
void makeObstacleReviewsWith(Output& out, const Picture& barrel, const Picture& tyre,
                             const Picture& hole, const Picture& block, const Picture& crevice,
                             const Picture& ramp, const Picture& overhead) {
    const double body = kRiderX - kRiderWidth / 2;
    const double contact = body + 0.35 * body + 0.85 * kRiderWidth; // 403.5
    auto touching = [&](const ObstacleShape& s, double groundLeftShare) {
        return contact - groundLeftShare * s.width + s.anchorX * s.width;
    };
    review(out, "review 7.png",
           strip(Kind::Barrel, kBarrel, barrel,
                 {{1, touching(kBarrel, 0)}, {0, 820}, {2, 1080}, {3, 1360}, {4, 1640}}, {1, 3},
                 "barrel, every lane"));
    review(out, "review 8.png",
           strip(Kind::Tyre, kTyre, tyre,
                 {{1, touching(kTyre, 0)}, {0, 820}, {2, 1080}, {3, 1360}, {4, 1640}}, {1, 3},
                 "tyres, every lane"));
    review(out, "review hole.png",
           strip(Kind::Pothole, kPothole, hole,
                 {{1, touching(kPothole, 0)}, {0, 820}, {2, 1080}, {3, 1360}, {4, 1640}}, {1, 3},
                 "pothole, every lane"));
    review(out, "review obstacle 1.png",
           strip(Kind::Block, kBlock, block,
                 {{1, touching(kBlock, 0.025)}, {3, 900}, {0, 1300}, {2, 1300}, {4, 1700}},
                 {0, 1, 2}, "block: hits its lane and the one below, any lane"));
    review(out, "review 6.png",
           strip(Kind::Crevice, kCrevice, crevice,
                 {{3, touching(kCrevice, 0.3)}, {1, 1000}, {4, 1500}}, {2, 0},
                 "crevice in lanes 1, 3, 4: crosses its lane and the two below"));
    review(out, "review Ramp.png",
           strip(Kind::Ramp, kRamp, ramp,
                 {{1, touching(kRamp, 0.1)}, {0, 820}, {2, 1080}, {3, 1360}, {4, 1640}}, {1, 3},
                 "ramp, every lane"));
    review(out, "review overhead_stand.png",
           strip(Kind::Overhead, kOverhead, overhead, {{4, 1000}}, {0, 2, 4},
                 "overhead at the top lane, one area per lane"));
}

} // namespace art::obstacles
