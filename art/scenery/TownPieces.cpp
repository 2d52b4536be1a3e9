// The town's pieces: the rock house, shade trees and palms, the market, and Mushin's painted
// buildings (compound houses, shop rows, a vulcanizer's yard).

#include "scenery/Pieces.h"

#include <cmath>
#include <stdexcept>

namespace art::scenery {

namespace {

// Paints each town piece on a picture of its own size, from back to front, so that later shapes
// cover the joints of earlier ones. Each public function sets g, the ground line kFoot rows above
// the picture's bottom, places the helpers' output by offsets from g or from a wall top, and ends
// with applyMood. Nothing is drawn after that call, so the whole piece takes the tint and no part
// stays bright. The helpers share only the cairo context, so a path left in it by one would be
// painted by the next. Trees and town buildings pick their layout by variant number.
const Rgb kLouvre = Rgb::hex(0x6f8fa0);
const Rgb kFrame = palette::outline;

// A storeyed block from top down to the foot: walls, a floor band between storeys and a grid
// of windows per storey.
void block(cairo_t* cr, double x, double top, double w, double g, const Rgb& wall, int floors,
           int columns, uint32_t seed) {
    // The wall goes on past g to the picture's bottom, so the road tile overlaps it and no gap
    // shows at the ground.
    box(cr, x, top, w, g - top + kFoot, wall);
    // With top 140, g 544 and 3 floors this gives 404 / 3, about 134.7 pixels a storey. Callers
    // place awnings and balconies by fixed offsets, so changing top, g or floors means checking
    // those too.
    double storey = (g - top) / floors;
    // Starting at 1 leaves the roof line without a band. Each band is 12 high and centred on the
    // storey boundary, and the 2 pixel inset at both ends keeps the wall's outline visible.
    for (int f = 1; f < floors; ++f) {
        cairo_rectangle(cr, x + 2, top + f * storey - 6, w - 4, 12);
        fillFlat(cr, wall.darker(0.18));
        cairo_new_path(cr);
    }
    // The ground floor, the last f, gets no windows: callers paint shops and doors there
    // afterwards, and a block of one floor would have none at all. A grid ends 16 pixels above the
    // next storey, 10 clear of the band that begins 6 above it.
    for (int f = 0; f < floors - 1; ++f)
        windowGrid(cr, x + 10, top + f * storey + 10, w - 20, storey - 26, columns, 1, kFrame,
                   kLouvre, 0, seed + f);
}

// Burglar-proof bars on a window.
void bars(cairo_t* cr, double x, double y, double w, double h) {
    setColour(cr, kFrame);
    cairo_set_line_width(cr, 2.5);
    // The first bar stands 10 pixels in and the rest follow every 14, so a window 100 wide gets
    // seven bars and one 90 wide gets six. They gather in one path for the single stroke below.
    for (double bx = x + 10; bx < x + w; bx += 14) {
        cairo_move_to(cr, bx, y);
        cairo_line_to(cr, bx, y + h);
    }
    cairo_stroke(cr);
}

// A black plastic water tank on a stand.
void waterTank(cairo_t* cr, double x, double base) {
    box(cr, x + 6, base - 26, 8, 26, Rgb::hex(0x5b5b60), 2);
    box(cr, x + 66, base - 26, 8, 26, Rgb::hex(0x5b5b60), 2);
    // The tank's bottom lies at base - 24 while the legs start at base - 26, so the tank covers
    // the top of the legs and seems to rest on them. x is its left edge.
    roundedRect(cr, x, base - 96, 80, 72, 14);
    shape(cr, Rgb::hex(0x2f3338));
    box(cr, x + 22, base - 106, 36, 12, Rgb::hex(0x2f3338), 3);
}

void satelliteDish(cairo_t* cr, double x, double y) {
    // The mast goes first because the dish is centred on (x, y) and hides its upper end. The
    // mast's foot at y + 30 is what has to land on the roof.
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 4, y + 30);
    strokeOutline(cr, 4);
    cairo_new_path(cr);
    ellipse(cr, x, y, 22, 26);
    shape(cr, Rgb::hex(0xe8e8e8), 3);
}

// Tomatoes and peppers heaped on a tray.
void heap(cairo_t* cr, double cx, double base, const Rgb& colour, int rows) {
    // A pyramid: each row holds one fruit fewer than the row below, so 3 rows make 3 + 2 + 1 = 6
    // fruits. base is the surface they lie on, not a centre.
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < rows - r; ++i) {
            // Dividing by 2.0 keeps the half steps that centre a row on cx: for 3 rows the offsets
            // are -16, 0, 16, then -8, 8, then 0. A step of 16 equals a fruit's width, and rows
            // only 13 apart nest into each other.
            double x = cx + (i - (rows - r - 1) / 2.0) * 16, y = base - 8 - r * 13;
            cairo_arc(cr, x, y, 8, 0, 2 * M_PI);
            shape(cr, colour, 2);
        }
}

// The shoulder of granite boulders the rock houses sit on.
const Rgb kRock = Rgb::hex(0xa59a8e);

void boulders(cairo_t* cr, double g) {
    const Rgb& rock = kRock;
    // Each entry is centre x, half width and half height. They span x 0 to 780, the width of both
    // pictures that use them, and the two small ones come last so that they lie in front.
    const double rocks[][3] = {{80, 70, 60},  {190, 90, 80}, {330, 60, 55}, {470, 80, 70},
                               {610, 95, 85}, {720, 60, 55}, {40, 40, 35},  {400, 40, 35}};
    for (const auto& r : rocks) {
        // The centre sits 0.55 of the half height above g, so the rest sinks into the ground. Even
        // the smallest, 35, reaches 15.75 below g, which leaves no visible underside above the
        // road.
        ellipse(cr, r[0], g - r[2] * 0.55, r[1], r[2]);
        shape(cr, rock);
        // The highlight stays inside the boulder: it peaks near the height of g - r[2], while the
        // boulder's top is at g - 1.55 * r[2].
        cairo_move_to(cr, r[0] - r[1] * 0.3, g - r[2] * 0.9);
        cairo_curve_to(cr, r[0], g - r[2] * 1.05, r[0] + r[1] * 0.3, g - r[2] * 0.95,
                       r[0] + r[1] * 0.45, g - r[2] * 0.75);
        strokeOutline(cr, 3, rock.lighter(0.35));
        cairo_new_path(cr);
    }
}

// Thatch: a straw roof with a fringed lower edge.
void thatch(cairo_t* cr, double x, double y, double w, double h) {
    const Rgb straw = Rgb::hex(0xd9b46a);
    // The eaves overhang the given width by 16 on each side, so a caller must leave room for w +
    // 32.
    cairo_move_to(cr, x - 16, y + h);
    cairo_line_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w + 16, y + h);
    for (double fx = x + w + 16; fx > x - 16; fx -= 16)
        cairo_line_to(cr, fx - 8, y + h + 10);
    cairo_close_path(cr);
    shape(cr, straw);
    setColour(cr, straw.darker(0.3));
    cairo_set_line_width(cr, 1.6);
    // Eight straws, at t 0.15 to 0.99, fan out from just under the ridge to points spread along
    // the eaves.
    for (double t = 0.15; t < 1; t += 0.12) {
        cairo_move_to(cr, x + w / 2, y + 6);
        cairo_line_to(cr, x - 16 + t * (w + 32), y + h);
    }
    cairo_stroke(cr);
}

} // namespace

Picture villaPiece(Mood mood) {
    // Lekki's rock house: a new white duplex with wide glass, on the same granite shoulder.
    const int w = 780, h = 420;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    double g = h - kFoot;
    boulders(cr, g);
    // The house stands 74 above the ground line, on boulders already painted, so its walls cover
    // the tops of those behind it.
    double base = g - 74;
    const Rgb render = Rgb::hex(0xf4f1ea), wood = Rgb::hex(0x9a6a44);
    // Ground floor with a glass front and a timber-clad end.
    box(cr, 110, base - 150, 560, 150, render);
    box(cr, 130, base - 130, 330, 120, palette::glass, 3);
    // Mullions fall at 212, 294, 376 and 458; the last merges with the frame at 460, which leaves
    // four panes of about 82.
    for (double x = 130 + 82; x < 460; x += 82) {
        cairo_move_to(cr, x, base - 130);
        cairo_line_to(cr, x, base - 10);
    }
    strokeOutline(cr, 3);
    // Emptying the path makes sure the mullions are not stroked again in white with the reflection
    // below.
    cairo_new_path(cr);
    cairo_move_to(cr, 150, base - 120);
    cairo_line_to(cr, 200, base - 40);
    strokeOutline(cr, 5, palette::white.withAlpha(0.7));
    cairo_new_path(cr);
    box(cr, 490, base - 150, 180, 150, wood);
    for (double y = base - 140; y < base; y += 16) {
        cairo_move_to(cr, 492, y);
        cairo_line_to(cr, 668, y);
    }
    setColour(cr, wood.darker(0.3));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // The door follows the timber lines so that no board runs across it.
    box(cr, 530, base - 110, 70, 110, Rgb::hex(0x3a3028), 3);
    // The upper floor, set back, with a glass balcony and a flat roof slab.
    box(cr, 80, base - 166, 620, 18, render.darker(0.05), 3);
    box(cr, 200, base - 300, 420, 134, render);
    box(cr, 230, base - 280, 150, 94, palette::glass, 3);
    box(cr, 420, base - 280, 170, 60, palette::glass, 3);
    // The balcony glass is translucent and drawn after the windows, so the lower part of the left
    // window shows through. The outline reuses the path that the fill leaves in place.
    cairo_rectangle(cr, 90, base - 210, 300, 44);
    fillFlat(cr, palette::glass.withAlpha(0.45));
    strokeOutline(cr, 3);
    cairo_new_path(cr);
    box(cr, 170, base - 318, 480, 20, render.darker(0.05), 3);
    // A palm and the solar panels of the roof.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 260 + i * 70, base - 318);
        cairo_line_to(cr, 280 + i * 70, base - 346);
        cairo_line_to(cr, 330 + i * 70, base - 346);
        cairo_line_to(cr, 310 + i * 70, base - 318);
        cairo_close_path(cr);
        shape(cr, Rgb::hex(0x2f4a78), 2.5);
    }
    // The palm is rooted a little below the top of the right-hand boulder, whose crown is about 85
    // above g, so it seems to grow out of the rock.
    palmTree(cr, 720, g - 70, 250, -20);
    bush(cr, 100, base + 6, 160, 40);
    applyMood(p, mood);
    return p;
}

Picture craftMarketPiece(Mood mood) {
    // Lekki's arts and crafts market: thatched stalls of carvings, drums and adire cloth.
    const int w = 1000, h = 360;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    double g = h - kFoot;
    const Rgb indigo = Rgb::hex(0x2c3f8a);
    for (int i = 0; i < 3; ++i) {
        double x = 40 + i * 320;
        box(cr, x, 130, 12, g - 130 + kFoot, palette::trunk, 3);
        box(cr, x + 260, 130, 12, g - 130 + kFoot, palette::trunk, 3);
        // The posts start at 130 and the thatch reaches below that, so drawing it after them hides
        // their upper ends.
        thatch(cr, x - 10, 60, 292, 76);
        // Adire cloth hanging from a rail, tie-dye circles on indigo.
        box(cr, x + 12, 144, 248, 8, palette::trunk, 2);
        for (int c = 0; c < 3; ++c) {
            double cx = x + 24 + c * 80;
            box(cr, cx, 152, 64, 120, c == 1 ? palette::buttonOrange : indigo, 2.5);
            for (int d = 0; d < 4; ++d) {
                // d % 2 picks the column and the whole-number d / 2 the row, giving x offsets 16
                // and 48 and heights 178 and 228. The circles are therefore even across the 64
                // wide cloth.
                cairo_arc(cr, cx + 16 + (d % 2) * 32, 178 + (d / 2) * 50, 10, 0, 2 * M_PI);
                strokeOutline(cr, 3, palette::white.withAlpha(0.8));
                cairo_new_path(cr);
            }
        }
    }
    // Carved masks, drums and a painting out front.
    for (int i = 0; i < 3; ++i) {
        double x = 120 + i * 320;
        ellipse(cr, x, g - 60, 26, 40);
        shape(cr, Rgb::hex(0x6b4226));
        ellipse(cr, x - 10, g - 70, 5, 3);
        ellipse(cr, x + 10, g - 70, 5, 3);
        fillFlat(cr, palette::outline);
        cairo_new_path(cr);
        cairo_move_to(cr, x + 70, g);
        cairo_line_to(cr, x + 60, g - 50);
        cairo_curve_to(cr, x + 60, g - 80, x + 120, g - 80, x + 120, g - 50);
        cairo_line_to(cr, x + 110, g);
        cairo_close_path(cr);
        shape(cr, palette::trunk.lighter(0.1));
        // The drumhead is as wide as the body, 60 pixels, and covers the curved top edge of the
        // path just filled.
        ellipse(cr, x + 90, g - 66, 30, 8);
        shape(cr, palette::wallCream, 2.5);
        person(cr, x + 170, g, 130, i % 2 ? palette::green : palette::okadaRed, i == 1);
    }
    // The painting comes after the loop, so it stands in front of the third drum and the third
    // trader.
    box(cr, 830, g - 150, 130, 100, palette::white);
    box(cr, 840, g - 140, 110, 80, palette::sunsetBottom);
    cairo_arc(cr, 895, g - 100, 18, 0, 2 * M_PI);
    shape(cr, palette::gold, 2);
    box(cr, 850, g - 50, 8, 50, palette::trunk, 2);
    box(cr, 932, g - 50, 8, 50, palette::trunk, 2);
    applyMood(p, mood);
    return p;
}

Picture rockHousePiece(Mood mood) {
    const int w = 780, h = 390;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    double g = h - kFoot;
    boulders(cr, g);
    double top = 150, base = g - 74, bx = 130, bw = 520;
    box(cr, bx, top, bw, base - top, palette::wallCream);
    // Hip roof.
    cairo_move_to(cr, bx - 40, top + 6);
    // The eaves lie 6 below the wall top, so the roof overlaps the wall and no seam shows.
    cairo_line_to(cr, bx + 80, top - 100);
    cairo_line_to(cr, bx + bw - 80, top - 100);
    cairo_line_to(cr, bx + bw + 40, top + 6);
    cairo_close_path(cr);
    shape(cr, palette::roofRust);
    setColour(cr, palette::roofRust.darker(0.3));
    cairo_set_line_width(cr, 2);
    for (int i = 1; i < 6; ++i) {
        double t = i / 6.0;
        // Each end moves in by 120 and up by 106 as t goes from 0 to 1, the same slope as the
        // roof's sides, so the lines stop exactly on its edges. At t 0.5 the line runs from 150 to
        // 630 at y 103. Changing the roof's corners means changing these numbers too.
        cairo_move_to(cr, bx - 40 + t * 120, top + 6 - t * 106);
        cairo_line_to(cr, bx + bw + 40 - t * 120, top + 6 - t * 106);
    }
    cairo_stroke(cr);
    // Windows with bars, a door with steps cut into the rock.
    for (double wx : {bx + 40.0, bx + 380.0}) {
        box(cr, wx, top + 40, 100, 90, palette::glass, 3);
        bars(cr, wx, top + 40, 100, 90);
    }
    // The height is taken from base so that the door ends on the top step whatever top is. Door
    // and steps share the centre x 390.
    box(cr, bx + 215, top + 34, 90, base - top - 34, Rgb::hex(0x7b4b2a));
    box(cr, bx + 200, base, 120, 16, kRock.lighter(0.2), 3);
    box(cr, bx + 186, base + 16, 148, 16, kRock.lighter(0.1), 3);
    // Red dust splashed up the foot of the walls.
    cairo_rectangle(cr, bx + 2, base - 22, bw - 4, 20);
    fillShaded(cr, palette::wallCream.mix(palette::laterite, 0.45), 0.05, 0.1);
    cairo_new_path(cr);
    satelliteDish(cr, bx + bw - 130, top - 64);
    // A young palm by the side.
    palmTree(cr, 700, g - 70, 200, -14, palette::leaf);
    applyMood(p, mood);
    return p;
}

Picture treesPiece(int variant, Mood mood) {
    if (variant == 1) {
        const int w = 660, h = 440;
        Picture p(w, h);
        cairo_t* cr = p.cr();
        double g = h - kFoot;
        // The shadows go down first so that trunks, bench and bushes stand on top of them.
        groundShadow(cr, 210, g, 170, 16);
        groundShadow(cr, 470, g, 140, 14);
        roundTree(cr, 210, g, 360, 360, palette::palm, 3);
        roundTree(cr, 470, g, 300, 300, palette::greenDark.lighter(0.1), 5);
        // Ripe mangoes in the big tree, and a bench in its shade.
        for (int i = 0; i < 14; ++i) {
            // The places come from fixed seeds, so the picture is the same on each run. x stays
            // within 90 to 330 and y within g - 330 to g - 160, inside the big tree. The x seeds,
            // 70 to 83, and the y seeds, 90 to 103, do not overlap, so no number is used twice.
            double fx = 90 + unit(i + 70) * 240, fy = g - 330 + unit(i + 90) * 170;
            ellipse(cr, fx, fy, 8, 10);
            shape(cr, i % 3 ? palette::buttonOrange : palette::danfoYellow, 2);
        }
        box(cr, 280, g - 52, 130, 12, palette::trunk.lighter(0.15), 3);
        box(cr, 290, g - 40, 10, 40, palette::trunk, 2);
        box(cr, 390, g - 40, 10, 40, palette::trunk, 2);
        // The bushes are rooted 6 below g, in the rows the road covers, so their lower edge does
        // not show.
        bush(cr, 20, g + 6, 260, 50);
        bush(cr, 380, g + 6, 260, 44, palette::palm.lighter(0.1));
        applyMood(p, mood);
        return p;
    }
    // Variant 1 has already returned, so anything but 2 is refused here, before a picture is made.
    if (variant != 2)
        throw std::invalid_argument("no trees variant " + std::to_string(variant));
    const int w = 720, h = 460;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    double g = h - kFoot;
    groundShadow(cr, 380, g, 180, 16);
    palmTree(cr, 140, g, 350, 50);
    // Drawn between the two palms, so it stands in front of the left one and behind the right one;
    // the palms' opposite leans bring their crowns together.
    roundTree(cr, 380, g, 280, 320, palette::leaf.darker(0.1), 11);
    palmTree(cr, 590, g, 320, -60, palette::palm.lighter(0.08));
    bush(cr, 220, g + 6, 320, 46, palette::palm.lighter(0.15));
    applyMood(p, mood);
    return p;
}

Picture marketPiece(Mood mood) {
    const int w = 1040, h = 340;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    double g = h - kFoot;
    // A long open shed at the back on wooden posts.
    for (double x = 30; x < w; x += 200)
        box(cr, x, 110, 14, g - 110 + kFoot, palette::trunk, 3);
    // The roof ends at y 116 and the posts start at 110, so it must follow them to cover their
    // tops.
    corrugatedRoof(cr, 10, 60, w - 20, 56, Rgb::hex(0xb8b2a4));
    // Stalls: tables of goods under umbrellas, traders beside them.
    const Rgb canopies[][2] = {{palette::okadaRed, palette::danfoYellow},
                               {palette::buttonBlue, palette::white},
                               {palette::green, palette::danfoYellow},
                               {palette::buttonOrange, palette::white}};
    // The count must match the four entries of canopies and of goods, both indexed by i.
    for (int i = 0; i < 4; ++i) {
        double cx = 130 + i * 255;
        // The pole ends at g - 60, inside the table top that is painted later from g - 70 to g -
        // 54, so its foot is hidden. The trader too is drawn before the table and so stands behind
        // it.
        umbrella(cr, cx, g - 60, 190, 110, canopies[i][0], canopies[i][1]);
        person(cr, cx + 70, g, 120, i % 2 ? palette::wallPink : palette::buttonBlue, i % 2 == 0);
        box(cr, cx - 90, g - 70, 180, 16, palette::trunk.lighter(0.15), 3);
        box(cr, cx - 80, g - 54, 10, 54, palette::trunk, 2);
        box(cr, cx + 70, g - 54, 10, 54, palette::trunk, 2);
        const Rgb goods[] = {palette::okadaRed, Rgb::hex(0xe8502a), Rgb::hex(0x7fbf3a),
                             palette::danfoYellow};
        heap(cr, cx - 45, g - 70, goods[i], 3);
        // Taking the next colour keeps a stall's two heaps different; the remainder wraps the last
        // stall back to the first colour.
        heap(cr, cx + 20, g - 70, goods[(i + 1) % 4], 3);
    }
    // Yam tubers and a basin on the ground in front.
    for (int i = 0; i < 5; ++i) {
        ellipse(cr, 390 + i * 30, g - 14, 22, 11);
        shape(cr, Rgb::hex(0x8a6a44), 2.5);
    }
    ellipse(cr, 900, g - 18, 52, 18);
    shape(cr, Rgb::hex(0xc9cdd2), 3);
    // The fruit follows the basin so that the heap of three lies in front of its rim.
    heap(cr, 900, g - 24, Rgb::hex(0xf0a020), 2);
    applyMood(p, mood);
    return p;
}

Picture townBuildingPiece(int variant, Mood mood) {
    // Each case has its own braces because a switch may not jump past the initialised locals, such
    // as p and g, of an earlier case.
    switch (variant) {
    case 1: {
        // A two-storey compound house with a shop below: pink walls, balcony, louvres.
        const int w = 840, h = 470;
        Picture p(w, h);
        cairo_t* cr = p.cr();
        double g = h - kFoot, top = 110;
        block(cr, 40, top, 760, g, palette::wallPink, 2, 5, 21);
        corrugatedRoof(cr, 20, top - 60, 800, 62);
        // Balcony rail across the first floor.
        box(cr, 40, top + 150, 760, 12, palette::wallCream, 3);
        for (double x = 50; x < 800; x += 22)
            box(cr, x, top + 162, 6, 36, palette::wallCream, 1.5);
        box(cr, 40, top + 196, 760, 10, palette::wallCream, 3);
        // Shop fronts: shutters and a sign.
        box(cr, 90, top + 250, 240, g - top - 250, Rgb::hex(0x8c9aa6));
        for (double y = top + 262; y < g; y += 14) {
            cairo_move_to(cr, 92, y);
            cairo_line_to(cr, 328, y);
        }
        setColour(cr, Rgb::hex(0x5d6a75));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        box(cr, 520, top + 250, 110, g - top - 250, Rgb::hex(0x7b4b2a));
        // The board ends at y 366, 6 below the door's top edge at 360, so it is drawn after the
        // door to overlap it.
        signBoard(cr, 380, top + 216, 380, 40, palette::white, "PROVISION STORE",
                  palette::buttonBlue, 3);
        waterTank(cr, 640, top - 50);
        applyMood(p, mood);
        return p;
    }
    case 2: {
        // A three-storey block, teal, with a black water tank on the roof.
        const int w = 700, h = 560;
        Picture p(w, h);
        cairo_t* cr = p.cr();
        double g = h - kFoot, top = 140;
        block(cr, 60, top, 580, g, palette::wallTeal, 3, 4, 31);
        box(cr, 40, top - 20, 620, 24, palette::wallCream, 3);
        // The tank's base is the slab's top edge at y 120, and its cap reaches up to 14, still
        // inside the picture.
        waterTank(cr, 120, top - 20);
        satelliteDish(cr, 520, top - 60);
        // A shop at street level.
        box(cr, 100, g - 110, 200, 110, Rgb::hex(0x4a3424), 3);
        // The awning starts at y 394, just under the windows that end at about 393, and hangs 10
        // pixels over the shop opening, so it has to follow it.
        awning(cr, 80, g - 150, 240, 50, palette::danfoYellow, palette::green, 6);
        box(cr, 420, g - 120, 100, 120, Rgb::hex(0x7b4b2a));
        // Clothes drying on a line between two windows.
        setColour(cr, kFrame);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, 80, top + 150);
        // Both ends are at y 290 and the control points 20 lower, so the line sags by three
        // quarters of that, to 305 in the middle.
        cairo_curve_to(cr, 250, top + 170, 450, top + 170, 620, top + 150);
        cairo_stroke(cr);
        const Rgb cloths[] = {palette::danfoYellow, palette::okadaRed, palette::white,
                              palette::buttonBlue, palette::green};
        for (int i = 0; i < 8; ++i) {
            double x = 110 + i * 62;
            // The sine shifts each piece by up to 4 pixels from y 298, which keeps the tops near
            // the sagging line without a straight row. The remainder reuses the first three
            // colours for the last three cloths.
            box(cr, x, top + 158 + std::sin(i) * 4, 36, 44, cloths[i % 5], 2.5);
        }
        applyMood(p, mood);
        return p;
    }
    case 3: {
        // A row of single-storey shops, each with its own painted sign.
        const int w = 940, h = 320;
        Picture p(w, h);
        cairo_t* cr = p.cr();
        double g = h - kFoot, top = 120;
        const Rgb walls[] = {palette::wallCream, palette::danfoYellow.lighter(0.3),
                             palette::wallPink.lighter(0.2)};
        const char* signs[] = {"BARBING SALON", "CHEMIST", "CALL CENTRE"};
        const Rgb signColours[] = {palette::buttonBlue, palette::green, palette::okadaRed};
        for (int i = 0; i < 3; ++i) {
            double x = 20 + i * 300;
            // The shops are exactly as wide as their spacing, so the walls at 20, 320 and 620 meet
            // without a gap.
            box(cr, x, top, 300, g - top + kFoot, walls[i]);
            signBoard(cr, x + 20, top - 70, 260, 60, signColours[i], signs[i], palette::white);
            box(cr, x + 28, top + 40, 130, g - top - 40, Rgb::hex(0x4a3424), 3);
            box(cr, x + 180, top + 40, 90, 90, palette::glass, 3);
            bars(cr, x + 180, top + 40, 90, 90);
        }
        // One strip over all three shops, drawn after the loop to cover the wall tops; it begins
        // at y 110, right where the signs end.
        corrugatedRoof(cr, 10, top - 10, 920, 22, Rgb::hex(0xb8b2a4));
        // A bench and a generator out front.
        box(cr, 500, g - 44, 120, 10, palette::trunk, 3);
        box(cr, 510, g - 34, 8, 34, palette::trunk, 2);
        box(cr, 602, g - 34, 8, 34, palette::trunk, 2);
        box(cr, 820, g - 60, 90, 60, palette::okadaRed, 3);
        box(cr, 832, g - 48, 40, 20, Rgb::hex(0x333333), 2);
        applyMood(p, mood);
        return p;
    }
    case 4: {
        // A four-storey block with a billboard on its roof.
        const int w = 640, h = 590;
        Picture p(w, h);
        cairo_t* cr = p.cr();
        double g = h - kFoot, top = 180;
        block(cr, 70, top, 500, g, Rgb::hex(0xe8c07a), 4, 3, 41);
        box(cr, 50, top - 16, 540, 20, palette::wallCream, 3);
        box(cr, 150, top - 60, 12, 46, Rgb::hex(0x5b5b60), 2);
        box(cr, 480, top - 60, 12, 46, Rgb::hex(0x5b5b60), 2);
        // The board overlaps its posts by 6 pixels and the posts reach 2 into the roof slab. Its
        // upper edge is at y 10, so top cannot be raised much without cutting it off.
        box(cr, 90, top - 170, 460, 116, palette::white);
        drawText(cr, Face::Title, 58, "Zobo!", 230, top - 92, Align::Center, palette::okadaRed, 3);
        drawText(cr, Face::Black, 26, "ICE COLD", 420, top - 120, Align::Center,
                 palette::buttonBlue);
        drawText(cr, Face::Black, 26, "N100", 420, top - 86, Align::Center, palette::green);
        box(cr, 250, g - 120, 140, 120, Rgb::hex(0x4a3424), 3);
        applyMood(p, mood);
        return p;
    }
    case 5: {
        // A vulcanizer's yard beside a small two-storey house: tyres stacked by the road.
        const int w = 820, h = 400;
        Picture p(w, h);
        cairo_t* cr = p.cr();
        double g = h - kFoot, top = 130;
        block(cr, 380, top, 400, g, palette::wallCream.darker(0.05), 2, 3, 51);
        corrugatedRoof(cr, 370, top - 44, 420, 46);
        box(cr, 460, g - 110, 100, 110, Rgb::hex(0x7b4b2a));
        // The workshop: an open shed.
        box(cr, 20, 200, 12, g - 200 + kFoot, palette::trunk, 3);
        box(cr, 340, 200, 12, g - 200 + kFoot, palette::trunk, 3);
        corrugatedRoof(cr, 0, 170, 370, 36, Rgb::hex(0xb8b2a4));
        signBoard(cr, 60, 110, 250, 52, palette::danfoYellow, "VULCANIZER", palette::outline);
        // The remainder makes the middle stack one tyre shorter: 4, 3 and 4. The lowest tyre
        // touches g, and the 26 pixel step is 2 less than a tyre's height, so the tyres overlap
        // slightly instead of leaving gaps.
        for (int stack = 0; stack < 3; ++stack)
            for (int i = 0; i < 4 - stack % 2; ++i) {
                double cx = 90 + stack * 100, cy = g - 14 - i * 26;
                ellipse(cr, cx, cy, 42, 14);
                shape(cr, Rgb::hex(0x2a2a2e), 3);
                ellipse(cr, cx, cy - 2, 18, 5);
                fillFlat(cr, Rgb::hex(0x55555c));
                cairo_new_path(cr);
            }
        // A compressor.
        box(cr, 290, g - 50, 50, 50, palette::okadaRed, 3);
        applyMood(p, mood);
        return p;
    }
    default:
        throw std::invalid_argument("no town building " + std::to_string(variant));
    }
}

} // namespace art::scenery
