// The bus-stop maps: one illustrated city map per district, shown full screen under the pins.
// The bus route runs through every stop in order; round plazas keep the ground calm where the
// pins stand, and the title plaque sits where no pin is.
#include "roads/MapKit.h"
#include "roads/RoadParts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <random>
#include <string>

namespace art::roads {

namespace {

// Every map has this size. The vignette in drawMap is centred on 960, 540, half of it, so the two
// must change together.
constexpr int kMapWidth = 1920, kMapHeight = 1080;

// All that sets one district's map apart from the others; drawMap turns it into a picture. Only
// `stops` has y up. The water, parks, avenues, landmarks, title and compass are already in picture
// coordinates with y down, so a point copied from one kind to the other has to be flipped.
struct MapPlan {
    const char* file;
    const char* title;
    const char* subtitle;
    Points stops;                   // design points, y up, as the pins are placed
    // Matched to `stops` by index; drawStopNames ends at the shorter of the two lists.
    std::vector<const char*> names; // the stops' names, in order
    // Closed outlines. They are used for painting the water, for keeping blocks off it and its
    // shores, and by drawRoute.
    std::vector<Points> water;
    bool beach = false;
    Rgb waterColour = palette::sea;
    std::vector<Points> parks;
    std::vector<Points> avenues;
    std::vector<Points> landmarkAreas; // kept free of blocks for the landmarks
    std::vector<Points> landmarkLines; // likewise, along a line (a railway)
    // Both are centres, and drawStopNames reserves room around them before it places a name.
    Point titleAt, compassAt;
    double cell = 130, gridAngle = 0;
    unsigned seed = 1;
    // Runs after the blocks but before the plazas and the route, which therefore cover it where
    // they meet.
    std::function<void(cairo_t*, std::mt19937&)> landmarks;
    std::function<void(cairo_t*)> overRoute; // landmarks standing on the route
};

Point onPicture(Point design) {
    // Flips y only: the first marina stop, 1844.25, 145.49, lands at picture y 934.51.
    return {design.x, kMapHeight - design.y};
}

struct Box {
    double x0, y0, x1, y1;
    // `margin` is the gap the boxes must keep. With a margin of 6, spans 0 to 10 and 15 to 25
    // clash because 15 < 16, while a second span starting at 16 is just far enough away.
    bool overlaps(const Box& o, double margin) const {
        return x0 - margin < o.x1 && o.x0 < x1 + margin && y0 - margin < o.y1 && o.y0 < y1 + margin;
    }
};

Box around(Point centre, double w, double h) {
    return {centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2};
}

// Each stop's name goes beside its pin, on whichever side keeps furthest from the route, the
// other pins, the plaque, the compass and the names already placed.
void drawStopNames(cairo_t* cr, const MapPlan& plan, const Points& stops, const Points& route) {
    // Clearance is measured to these points, not to the stretches between them, so it is only as
    // fine as the spacing flatten gives.
    const Points road = flatten(route);
    Point plaque = titleSize(cr, plan.title, plan.subtitle);
    // Starts with the plaque and the compass and grows by one box per name, so earlier stops get
    // the first choice of place.
    std::vector<Box> taken = {around(plan.titleAt, plaque.x, plaque.y),
                              around({plan.compassAt.x, plan.compassAt.y - 14}, 124, 150)};
    for (size_t i = 0; i < stops.size() && i < plan.names.size(); ++i) {
        const double w = nameTagWidth(cr, plan.names[i]), h = kNameTagHeight;
        // Centres of the tag relative to the stop, in order of preference; y runs down, so +96 is
        // below. The side places add half the tag's width to keep its near edge at a fixed
        // distance: a tag 200 wide is centred 182 to the right and begins 82 from the stop.
        const Point offsets[] = {{0, 96},           {0, -96},          {82 + w / 2, 0},
                                 {-82 - w / 2, 0},  {56 + w / 2, 72},  {-56 - w / 2, 72},
                                 {56 + w / 2, -72}, {-56 - w / 2, -72}};
        double bestScore = -1e9;
        // Used as it stands if all eight places are refused, so every name is drawn even where
        // there is no free room.
        Point best = {stops[i].x, stops[i].y + 96};
        for (size_t c = 0; c < std::size(offsets); ++c) {
            Point at = {stops[i].x + offsets[c].x, stops[i].y + offsets[c].y};
            Box box = around(at, w, h);
            // A tag must stay at least 8 inside the picture on all sides.
            if (box.x0 < 8 || box.x1 > kMapWidth - 8 || box.y0 < 8 || box.y1 > kMapHeight - 8)
                continue;
            bool free = true;
            for (const Box& t : taken)
                free = free && !box.overlaps(t, 6);
            if (!free)
                continue;
            double score = 1e9;
            for (double fx = 0; fx <= 1.001; fx += 0.25)
                for (double fy = 0; fy <= 1.001; fy += 0.5) {
                    // Tests a grid of five by three points over the tag, edges included. The score
                    // is the smallest clearance found, after taking off 24 for the road and 70 for
                    // another pin, so a negative score means the tag is too close. The stop's own
                    // pin is left out, since the tag belongs beside it.
                    Point p = {box.x0 + fx * w, box.y0 + fy * h};
                    for (const Point& r : road)
                        score = std::min(score, std::hypot(p.x - r.x, p.y - r.y) - 24);
                    for (size_t k = 0; k < stops.size(); ++k)
                        if (k != i)
                            score = std::min(score,
                                             std::hypot(p.x - stops[k].x, p.y - stops[k].y) - 70);
                }
            // Prefer the earlier sides (below, above) when the room is much the same.
            score = std::min(score, 40.0) - double(c);
            // Room beyond 40 earns nothing and each later place costs one point. A clearance of 60
            // below scores 40 and beats 90 on the right, which scores 37; but 20 below loses to 35
            // on the right, which scores 32.
            if (score > bestScore) {
                bestScore = score;
                best = at;
            }
        }
        taken.push_back(around(best, w, h));
        drawNameTag(cr, best, plan.names[i]);
    }
}

// The route enters from beyond the first stop and leaves beyond the last, so it reads as a road
// that carries on into the next district.
Points routeThrough(const Points& stops) {
    // Needs at least two stops, because each end looks at its neighbour, and the two stops at
    // either end must not coincide, because `beyond` divides by the distance between them.
    Points route;
    auto beyond = [](Point from, Point away, double distance) {
        // Steps from `from` straight away from `away`: from 100, 0 away from 400, 0 by 250 gives
        // -150, 0.
        double dx = from.x - away.x, dy = from.y - away.y, length = std::hypot(dx, dy);
        return Point{from.x + dx / length * distance, from.y + dy / length * distance};
    };
    // A near point sets the curve's heading; a far one takes the road off the picture.
    route.push_back(beyond(stops.front(), stops[1], 2000));
    route.push_back(beyond(stops.front(), stops[1], 250));
    route.insert(route.end(), stops.begin(), stops.end());
    // The mirror of the start: here the near point comes first and the far one last, so the curve
    // never doubles back.
    route.push_back(beyond(stops.back(), stops[stops.size() - 2], 250));
    route.push_back(beyond(stops.back(), stops[stops.size() - 2], 2000));
    return route;
}

void drawTowers(cairo_t* cr, double x, double y) {
    // A cluster of office towers, seen from above and the south: roof, then a tall front.
    struct Tower {
        double dx, dy, w, d, h;
        Rgb colour;
    };
    // Painted in this order, so the last tower, lowest on the picture, covers the foot of the
    // second.
    const Tower towers[] = {{-70, -20, 46, 40, 70, palette::glass},
                            {-10, -40, 52, 44, 100, palette::wallTeal.lighter(0.25)},
                            {52, -10, 44, 38, 60, palette::glass.darker(0.1)},
                            {0, 30, 60, 36, 40, palette::wallCream}};
    for (const Tower& t : towers) {
        // The roof is raised by the tower's height, so the foot stays at y + dy + d however tall
        // it is. For the first tower at y 560 the roof spans 470 to 510 and the front 510 to 580.
        double left = x + t.dx - t.w / 2, top = y + t.dy - t.h;
        roundedRect(cr, left + 8, y + t.dy + t.d - 6, t.w, 14, 5);
        setColour(cr, palette::outline.withAlpha(0.18));
        cairo_fill(cr);
        cairo_rectangle(cr, left, top + t.d, t.w, t.h);
        shape(cr, t.colour.darker(0.15), 2.2);
        // Window strips start 8 below the roof and stop short of the foot; a front 70 high gets
        // five.
        for (double wy = top + t.d + 8; wy < top + t.d + t.h - 6; wy += 12) {
            cairo_rectangle(cr, left + 6, wy, t.w - 12, 5);
            setColour(cr, palette::white.withAlpha(0.45));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, left, top, t.w, t.d);
        shape(cr, t.colour.lighter(0.15), 2.2);
    }
}

void drawMarket(cairo_t* cr, double x, double y, std::mt19937& rng) {
    // Rows of stall umbrellas and striped awnings: the busy market.
    const Rgb colours[] = {palette::okadaRed,    palette::danfoYellow,  palette::buttonBlue,
                           palette::buttonGreen, palette::buttonOrange, palette::wallPink};
    roundedRect(cr, x - 170, y - 90, 340, 180, 18);
    fillFlat(cr, Rgb::hex(0xe0cba0));
    strokeOutline(cr, 2.5, Rgb::hex(0xb59a6c));
    // The fill and the outline share one path, which has to be dropped here or the slab would be
    // joined to the first stall.
    cairo_new_path(cr);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 7; ++col) {
            // Odd rows are shifted by 10 to break up the grid. The rightmost awning then ends at x
            // + 163, still within the slab's 170.
            double cx = x - 135 + col * 45 + (row % 2) * 10, cy = y - 60 + row * 40;
            // One draw for each of the 28 stalls, whatever its shape, so the seed changes the
            // colours but not the layout. The range 0 to 5 must match the six colours.
            const Rgb& c = colours[size_t(std::uniform_int_distribution<int>(0, 5)(rng))];
            // Every third stall along a row is a round umbrella, and the pattern moves by one from
            // row to row, so the umbrellas form diagonals.
            if ((row + col) % 3 == 0) {
                ellipse(cr, cx, cy, 17, 17);
                shape(cr, c, 2);
                for (int k = 0; k < 4; ++k) {
                    double a = k * M_PI / 2 + 0.4;
                    cairo_move_to(cr, cx, cy);
                    cairo_line_to(cr, cx + 17 * std::cos(a), cy + 17 * std::sin(a));
                }
                strokeOutline(cr, 1.2, palette::outline.withAlpha(0.6));
                cairo_new_path(cr);
            } else {
                roundedRect(cr, cx - 18, cy - 13, 36, 26, 3);
                shape(cr, c, 2);
                for (int k = 0; k < 3; ++k) {
                    cairo_rectangle(cr, cx - 14 + k * 11, cy - 12, 5, 24);
                    setColour(cr, palette::white.withAlpha(0.55));
                    cairo_fill(cr);
                }
            }
        }
}

void drawRailway(cairo_t* cr, const Points& line) {
    cairo_new_path(cr);
    smoothPath(cr, line, false);
    // Each stroke uses up the current path, so the smoothed line is copied once and put back for
    // every layer. The copy belongs to this function and is destroyed at the end.
    cairo_path_t* path = cairo_copy_path(cr);
    setColour(cr, Rgb::hex(0xb9a582));
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    const double ties[] = {4, 9};
    cairo_append_path(cr, path);
    cairo_set_dash(cr, ties, 2, 0);
    setColour(cr, palette::trunk.darker(0.2));
    cairo_set_line_width(cr, 22);
    cairo_stroke(cr);
    // Dashes stay set until cleared; without this the rails would be broken up like the ties.
    cairo_set_dash(cr, nullptr, 0, 0);
    // Two rails: a thick dark line with a pale core leaves two thin lines.
    cairo_append_path(cr, path);
    setColour(cr, Rgb::hex(0x55504c));
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    setColour(cr, Rgb::hex(0xb9a582));
    // Covering 9 of the 14 leaves a rail 2.5 wide on each side.
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    // The pale core has hidden the middle of the ties, so they are drawn again between the rails.
    // The same dash pattern from the same start makes them line up with the outer ends.
    cairo_set_dash(cr, ties, 2, 0);
    setColour(cr, palette::trunk.darker(0.2));
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_path_destroy(path);
}

void drawStadium(cairo_t* cr, double x, double y) {
    ellipse(cr, x + 8, y + 12, 118, 62);
    setColour(cr, palette::outline.withAlpha(0.2));
    cairo_fill(cr);
    // From here each smaller shape is painted over the last, leaving only a ring of it visible, so
    // the order must run from the outside in.
    ellipse(cr, x, y, 118, 62);
    shape(cr, palette::wallCream.darker(0.05), 3.5);
    // The stands in rings, then the pitch.
    ellipse(cr, x, y, 100, 50);
    fillFlat(cr, palette::okadaRed.lighter(0.25));
    strokeOutline(cr, 2);
    cairo_new_path(cr);
    ellipse(cr, x, y, 82, 38);
    fillFlat(cr, palette::buttonBlue.lighter(0.3));
    strokeOutline(cr, 2);
    cairo_new_path(cr);
    ellipse(cr, x, y, 62, 26);
    fillFlat(cr, Rgb::hex(0xc96a3c));
    cairo_new_path(cr);
    roundedRect(cr, x - 44, y - 16, 88, 32, 6);
    shape(cr, palette::buttonGreen, 2);
    cairo_move_to(cr, x, y - 16);
    cairo_line_to(cr, x, y + 16);
    ellipse(cr, x, y, 8, 8);
    strokeOutline(cr, 1.5, palette::white);
    cairo_new_path(cr);
}

void drawTollgate(cairo_t* cr, double x, double y) {
    // A canopy across the expressway with its booths.
    roundedRect(cr, x - 16, y - 70, 32, 140, 6);
    setColour(cr, palette::outline.withAlpha(0.2));
    cairo_fill(cr);
    // The booths sit 32 apart and fill y - 58 to y + 58, between the two red ends. The gate's long
    // side runs down the picture, so it suits a road going left to right.
    for (int i = 0; i < 4; ++i) {
        roundedRect(cr, x - 9, y - 58 + i * 32, 18, 20, 3);
        shape(cr, palette::wallCream, 2);
    }
    roundedRect(cr, x - 22, y - 78, 44, 14, 4);
    shape(cr, palette::okadaRed, 2.5);
    roundedRect(cr, x - 22, y + 64, 44, 14, 4);
    shape(cr, palette::okadaRed, 2.5);
}

void drawLighthouse(cairo_t* cr, double x, double y) {
    ellipse(cr, x, y + 4, 34, 16);
    shape(cr, Rgb::hex(0x9b948a), 2.5);
    // The foot is at y and the walls narrow from 16 to 10 either side of x over a height of 90.
    cairo_move_to(cr, x - 16, y);
    cairo_line_to(cr, x - 10, y - 90);
    cairo_line_to(cr, x + 10, y - 90);
    cairo_line_to(cr, x + 16, y);
    cairo_close_path(cr);
    shape(cr, palette::white, 2.5);
    for (double band : {-30.0, -62.0}) {
        // band / -90 is the share of the height climbed, and it narrows the band as the tower
        // tapers. At -30 it takes off 1.67, so the band's lower edge reaches 12.8 from the middle
        // where the wall is at 14.5, and the outline stays visible.
        cairo_move_to(cr, x - 14.5 + (band / -90) * 5, y + band + 8);
        cairo_line_to(cr, x + 14.5 - (band / -90) * 5, y + band + 8);
        cairo_line_to(cr, x + 13.5 - (band / -90) * 5, y + band - 6);
        cairo_line_to(cr, x - 13.5 + (band / -90) * 5, y + band - 6);
        cairo_close_path(cr);
        shape(cr, palette::okadaRed, 2);
    }
    // The lamp room reaches 2 below the tower's top, so no gap shows between them.
    roundedRect(cr, x - 14, y - 110, 28, 22, 4);
    shape(cr, palette::danfoYellow, 2.5);
    cairo_move_to(cr, x - 16, y - 110);
    cairo_line_to(cr, x, y - 124);
    cairo_line_to(cr, x + 16, y - 110);
    cairo_close_path(cr);
    shape(cr, palette::okadaRed, 2.5);
}

std::vector<MapPlan> plans() {
    std::vector<MapPlan> maps;

    MapPlan marina;
    marina.file = "marina.jpg";
    marina.title = "MARINA";
    // Plain text, not counted from the list: it has to be kept equal to the number of stops and
    // names, nine here.
    marina.subtitle = "9 BUS STOPS";
    marina.names = {"Leventis",     "Broad Street",   "Barracks",
                    "Officer Mess", "TBS Terminal",   "Bonny Camp",
                    "Legico",       "Federal Palace", "Silverbird Taxi Park"};
    // In route order, as the road is drawn through them in turn and names are matched by position.
    marina.stops = {{1844.25, 145.49}, {1538.2, 362.48}, {1230.16, 176.48},
                    {1168.14, 392.47}, {1103.1, 678.47}, {981.08, 960.46},
                    {663.05, 805.45},  {519.04, 695.45}, {393.03, 924.44}};
    // The outer points lie beyond the picture, at -80 and 1160, so the sides that close the shape
    // are never seen as shores.
    marina.water = {{{-80, 470},
                     {200, 505},
                     {420, 545},
                     {640, 530},
                     {820, 590},
                     {950, 700},
                     {1020, 860},
                     {1050, 1000},
                     {1060, 1160},
                     {-80, 1160}}};
    marina.waterColour = palette::sea;
    marina.parks = {{{1330, 370}, {1480, 345}, {1560, 420}, {1500, 520}, {1360, 505}}};
    marina.avenues = {{{1000, 600}, {1400, 600}, {1700, 640}, {1960, 620}},
                      {{1330, -40}, {1320, 300}, {1290, 600}, {1330, 1120}},
                      {{-40, 380}, {300, 330}, {600, 180}, {760, -40}}};
    // The first area is for the towers and the second for the lighthouse; a landmark and its area
    // have to be moved together or blocks will show around it.
    marina.landmarkAreas = {{{1610, 410}, {1820, 410}, {1820, 600}, {1610, 600}},
                            {{640, 400}, {740, 400}, {740, 540}, {640, 540}}};
    marina.titleAt = {1600, 170};
    marina.compassAt = {150, 920};
    marina.cell = 128;
    marina.gridAngle = 0;
    marina.seed = 101;
    marina.landmarks = [](cairo_t* cr, std::mt19937&) {
        drawTowers(cr, 1715, 560);
        drawLighthouse(cr, 690, 556);
        drawBoat(cr, 420, 760, 1.1, palette::okadaRed);
        drawBoat(cr, 700, 900, 0.9, palette::danfoYellow);
        drawBoat(cr, 330, 1000, 0.8, palette::wallTeal);
        // Raising the points by 20 puts the palms on land: at x 300 the water outline runs at
        // about 523 and the palm is placed at 480.
        for (Point p : {Point{120, 470}, Point{300, 500}, Point{560, 520}, Point{930, 650}})
            drawPalm(cr, p.x, p.y - 20, 26);
    };
    maps.push_back(std::move(marina));

    MapPlan mushin;
    mushin.file = "mushin.jpg";
    mushin.title = "MUSHIN";
    mushin.subtitle = "6 BUS STOPS";
    mushin.names = {"Isolo", "Olosha", "Ap", "OlorunShogo", "Challenge", "Coca-cola"};
    mushin.stops = {{286.34, 195.47}, {598.93, 214.24},  {1039.83, 258.69},
                    {1261.87, 423.2}, {1147.74, 813.83}, {1398.65, 904.19}};
    // Down one bank and back up the other, which makes a channel 75 to 80 wide running off the
    // picture at both ends.
    mushin.water = {{{1800, -60},
                     {1850, 200},
                     {1800, 450},
                     {1860, 700},
                     {1820, 1140},
                     {1900, 1140},
                     {1935, 700},
                     {1880, 450},
                     {1930, 200},
                     {1880, -60}}};
    mushin.waterColour = palette::lagoon.darker(0.1);
    mushin.parks = {{{1470, 740}, {1640, 720}, {1700, 840}, {1600, 960}, {1480, 920}}};
    mushin.avenues = {{{-40, 700}, {500, 690}, {900, 640}, {1300, 760}, {1960, 720}},
                      {{820, -40}, {840, 400}, {800, 800}, {830, 1120}},
                      {{1500, -40}, {1560, 300}, {1600, 600}}};
    // Kept in one place because it is used twice: to keep blocks off the line and to draw it.
    const Points railway = {{-40, 580}, {500, 540}, {1000, 500}, {1500, 470}, {1960, 430}};
    // The market reaches 170 to each side of 680 and 90 above and below 380, so this area fits its
    // height exactly and leaves 10 at each side.
    mushin.landmarkAreas = {{{500, 290}, {860, 290}, {860, 470}, {500, 470}}};
    mushin.landmarkLines = {railway};
    mushin.titleAt = {400, 165};
    mushin.compassAt = {110, 985};
    mushin.cell = 108;
    mushin.gridAngle = 6;
    mushin.seed = 202;
    // The railway is captured by copy, since the local variable is gone by the time drawMap calls
    // this.
    mushin.landmarks = [railway](cairo_t* cr, std::mt19937& rng) {
        drawRailway(cr, railway);
        drawMarket(cr, 680, 380, rng);
    };
    maps.push_back(std::move(mushin));

    MapPlan lere;
    lere.file = "lere_bridge.jpg";
    lere.title = "LERE";
    lere.subtitle = "7 BUS STOPS";
    lere.names = {"Costain",  "Alaka",      "Stadium",  "Teslim Balogun",
                  "Barracks", "Baba-ijebu", "Ojuelegba"};
    lere.stops = {{204.58, 192.32},  {517.17, 333.73}, {904.62, 268.12}, {1632.93, 187.36},
                  {1433.24, 825.58}, {874.17, 829.56}, {229.51, 851.25}};
    // A band right across the picture. The route has to cross it between the fourth stop, at
    // picture y 893, and the fifth, at 254.
    lere.water = {{{-80, 385},
                   {300, 405},
                   {600, 375},
                   {900, 410},
                   {1200, 385},
                   {1500, 405},
                   {1800, 375},
                   {2000, 390},
                   {2000, 650},
                   {1700, 670},
                   {1400, 650},
                   {1100, 675},
                   {800, 650},
                   {500, 670},
                   {200, 645},
                   {-80, 660}}};
    lere.waterColour = palette::lagoon.darker(0.05);
    lere.parks = {{{450, 80}, {640, 60}, {700, 170}, {590, 225}, {440, 190}}};
    lere.avenues = {{{760, -40}, {740, 300}, {760, 700}, {700, 1120}},
                    {{-40, 300}, {400, 310}, {1100, 320}, {1960, 290}},
                    {{-40, 770}, {600, 730}, {1200, 700}, {1960, 740}}};
    // The stadium's bowl, 118 by 62 either way from 1230, 755, fits inside with a few units to
    // spare.
    lere.landmarkAreas = {{{1100, 690}, {1360, 690}, {1360, 820}, {1100, 820}}};
    lere.titleAt = {420, 520};
    lere.compassAt = {1810, 120};
    lere.cell = 122;
    lere.gridAngle = -5;
    lere.seed = 303;
    lere.landmarks = [](cairo_t* cr, std::mt19937&) {
        drawStadium(cr, 1230, 755);
        drawBoat(cr, 950, 530, 1.0, palette::okadaRed);
        drawBoat(cr, 1300, 580, 0.8, palette::danfoYellow);
        drawBoat(cr, 1850, 470, 0.9, palette::wallTeal);
    };
    maps.push_back(std::move(lere));

    MapPlan lekki;
    lekki.file = "lekki.jpg";
    lekki.title = "LEKKI";
    lekki.subtitle = "14 BUS STOPS";
    lekki.names = {"Lekki Phase 1", "New Market",  "Jazz 38", "Mobolaji Johnson",
                   "Elf",           "Chisco",      "Ilasan",  "Salem",
                   "Igbo Efon",     "Kings Guard", "Chevron", "2nd Tollgate",
                   "Total",         "Ikota"};
    lekki.stops = {{169.99, 97.99},   {573.23, 133.9},   {803.99, 331.01},  {495.16, 525.55},
                   {167.17, 642.55},  {299.18, 752.55},  {418.18, 879.55},  {641.03, 893.5},
                   {962.22, 785.53},  {1106.24, 640.73}, {1372.54, 458.51}, {1654.55, 450.53},
                   {1757.13, 696.65}, {1586.1, 960.64}};
    // Two separate waters: the sea along the bottom, and an inlet that comes in over the top edge.
    lekki.water = {
        {{-80, 1085},
         {400, 1080},
         {700, 1050},
         {950, 960},
         {1200, 870},
         {1500, 835},
         {1800, 805},
         {2000, 795},
         {2000, 1160},
         {-80, 1160}},
        {{560, -80}, {690, 40}, {900, 85}, {1150, 95}, {1350, 65}, {1470, 10}, {1500, -80}}};
    lekki.beach = true;
    lekki.waterColour = palette::sea;
    lekki.parks = {{{1200, 220}, {1380, 190}, {1450, 300}, {1360, 390}, {1225, 355}}};
    lekki.avenues = {{{-40, 380}, {400, 400}, {700, 430}, {1000, 560}, {1960, 560}},
                     {{1010, 125}, {1020, 300}, {960, 600}, {985, 885}}};
    lekki.landmarkAreas = {{{1480, 580}, {1560, 580}, {1560, 740}, {1480, 740}}};
    lekki.titleAt = {1560, 975};
    lekki.compassAt = {95, 100};
    lekki.cell = 140;
    lekki.gridAngle = 0;
    lekki.seed = 404;
    // Drawn here and not in `landmarks`, because the route would otherwise be painted across the
    // gate.
    lekki.overRoute = [](cairo_t* cr) { drawTollgate(cr, 1515, 645); };
    lekki.landmarks = [](cairo_t* cr, std::mt19937&) {
        drawBoat(cr, 1150, 1010, 1.2, palette::okadaRed);
        drawBoat(cr, 900, 1050, 0.8, palette::wallTeal);
        drawBoat(cr, 1050, 40, 0.8, palette::danfoYellow);
        // These points already lie above the water outline, so they need no shift like the
        // marina's palms.
        for (Point p : {Point{80, 1045}, Point{330, 1048}, Point{760, 1010}, Point{1020, 905},
                        Point{1300, 835}, Point{1730, 790}})
            drawPalm(cr, p.x, p.y, 28);
    };
    maps.push_back(std::move(lekki));
    return maps;
}

Picture drawMap(const MapPlan& plan) {
    Picture map(kMapWidth, kMapHeight);
    cairo_t* cr = map.cr();
    // One generator serves the ground patches, water, parks, blocks and landmarks in turn. The
    // same seed repeats the map, but one extra draw in an early step changes everything random
    // after it.
    std::mt19937 rng(plan.seed);
    Points stops;
    // Flipped once here; the steps below use this list and not plan.stops.
    for (Point s : plan.stops)
        stops.push_back(onPicture(s));
    Points route = routeThrough(stops);

    setColour(cr, Rgb::hex(0xf4ead2));
    cairo_paint(cr);
    // Broad soft patches of warmer and greener ground keep the land from looking flat.
    for (int i = 0; i < 14; ++i) {
        std::uniform_real_distribution<double> along(0, kMapWidth), down(0, kMapHeight),
            radius(120, 320);
        // Three separate initialisers, so the draws are made in this fixed order.
        double x = along(rng), y = down(rng), r = radius(rng);
        Rgb tint = i % 2 ? palette::sand.darker(0.05) : palette::leaf.lighter(0.55);
        cairo_pattern_t* patch = cairo_pattern_create_radial(x, y, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(patch, 0, tint.r, tint.g, tint.b, 0.35);
        cairo_pattern_add_color_stop_rgba(patch, 1, tint.r, tint.g, tint.b, 0);
        cairo_set_source(cr, patch);
        // The tint has faded to nothing at radius r, so the square's edges do not show.
        cairo_rectangle(cr, x - r, y - r, 2 * r, 2 * r);
        cairo_fill(cr);
        cairo_pattern_destroy(patch);
    }
    // The sand goes down before the water, which then covers whatever reaches past the shore.
    if (plan.beach)
        drawBeach(cr, plan.water, 34);
    drawWater(cr, plan.water, plan.waterColour, rng);
    drawParks(cr, plan.parks, rng);
    for (const Points& avenue : plan.avenues)
        drawAvenue(cr, avenue, 16);

    // Gathers all that blocks must stay clear of, including the route and plazas that are only
    // painted later. Anything new on the ground has to be added here before drawBlocks runs.
    KeepOut keepOut;
    keepOut.areas = plan.water;
    keepOut.areas.insert(keepOut.areas.end(), plan.parks.begin(), plan.parks.end());
    keepOut.areas.insert(keepOut.areas.end(), plan.landmarkAreas.begin(), plan.landmarkAreas.end());
    keepOut.lines = plan.landmarkLines;
    keepOut.shores = plan.water;
    // A beach needs a wider strip free of blocks than a plain shore.
    keepOut.shoreHalfWidth = plan.beach ? 50 : 22;
    keepOut.lines.push_back(route);
    keepOut.lines.insert(keepOut.lines.end(), plan.avenues.begin(), plan.avenues.end());
    // One half width for all lines: the railway, the route and the avenues.
    keepOut.lineHalfWidth = 24;
    keepOut.discs = stops;
    keepOut.discRadius = 62;
    drawBlocks(cr, keepOut, plan.cell, plan.gridAngle, rng);

    // Both landmark functions are optional, and calling an empty std::function throws, hence the
    // tests.
    if (plan.landmarks)
        plan.landmarks(cr, rng);
    // The plazas come before the route so that the road runs over them.
    for (Point s : stops)
        drawStopPlaza(cr, s);
    drawRoute(cr, route, plan.water);
    if (plan.overRoute)
        plan.overRoute(cr);
    // Names come after everything on the route, so no road or gate can cover them.
    drawStopNames(cr, plan, stops, route);
    drawCompass(cr, plan.compassAt, 52);
    drawTitle(cr, plan.titleAt, plan.title, plan.subtitle);

    // A soft darkening towards the corners frames the map.
    cairo_pattern_t* vignette =
        cairo_pattern_create_radial(960, 540, 500, 960, 540, std::hypot(960.0, 540.0));
    // Clear out to 500 from the centre, then darker up to 0.3 at the corners, about 1101 away. The
    // middle of the left edge, at 960, gets about 0.23.
    cairo_pattern_add_color_stop_rgba(vignette, 0, 0.17, 0.1, 0.07, 0);
    cairo_pattern_add_color_stop_rgba(vignette, 1, 0.17, 0.1, 0.07, 0.3);
    cairo_set_source(cr, vignette);
    cairo_paint(cr);
    cairo_pattern_destroy(vignette);
    return map;
}

// The map as the player sees it: the pins at their stops, the first three reached.
Picture withPins(const Picture& map, const Points& stops) {
    // The pins go on a copy, so the map itself stays without them.
    Picture review(map.width(), map.height());
    cairo_t* cr = review.cr();
    cairo_set_source_surface(cr, map.surface(), 0, 0);
    cairo_paint(cr);
    Picture enabled = drawPin(true), disabled = drawPin(false);
    for (size_t i = 0; i < stops.size(); ++i) {
        const Picture& pin = i < 3 ? enabled : disabled;
        // Takes the plan's design points, not the flipped list from drawMap, so each is converted
        // here.
        Point at = onPicture(stops[i]);
        cairo_set_source_surface(cr, pin.surface(), at.x - pin.width() / 2.0,
                                 at.y - pin.height() / 2.0);
        cairo_paint(cr);
    }
    return review;
}

} // namespace

void makeMaps(Output& out) {
    for (const MapPlan& plan : plans()) {
        Picture map = drawMap(plan);
        // The map is saved without pins; they appear only in the review picture.
        out.jpeg(plan.file, map);
        out.review(std::string(plan.file) + " with pins", withPins(map, plan.stops));
    }
}

} // namespace art::roads
