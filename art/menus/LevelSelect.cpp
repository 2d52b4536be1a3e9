// The level select "LEVELS.csb": four painted district cards on the pages of a page view, lock
// overlays over the districts not yet open, and the lock notice the timeline brings in
// (frames 35-55) and takes out (60-75) after the screen's opening (0-35).
#include "core/Ui.h"
#include "fonts/FontNames.h"
#include "menus/MenuArt.h"
#include "menus/MenuScreens.h"

#include <cstdint>
#include <string>

namespace art::menus {

namespace {

// The game shows the cards at scale 0.43: they are drawn in screen points (600 x 516) and
// enlarged, so outlines come out at the house width on screen.
constexpr double kCardScale = 1 / 0.43;
// The card's size in screen points. At the scale above, the picture comes out about 1395 by 1200
// pixels.
constexpr double kCardW = 600, kCardH = 516;
// The window for the painting, in the same points: 24 to 576 across and 24 to 374 down.
constexpr double kArtX = 24, kArtY = 24, kArtW = 552, kArtH = 350;

// What sets one card apart. The lane count shapes the road as well as its tag, while the stop
// count is just printed.
struct District {
    const char* name;
    int lanes;
    int stops;
    uint32_t skyTop;
};
// The order matters: a card's index picks its row here and its painting in card(), and index + 1
// goes into the picture and button names.
const District kDistricts[] = {{"MARINA", 2, 9, 0x3f9fe0},
                               {"MUSHIN", 3, 6, 0x5fb2e8},
                               {"LERE", 4, 7, 0x4a9fe0},
                               {"LEKKI", 5, 14, 0x5b4a9e}};
// The paintings below stand on this line; the card moves them up to sit on its road.
constexpr double kPaintedGround = 300;

// Like the other paintings, this one is drawn in card points for a ground at 300, without knowing
// where the road lies. Whatever crosses the window's edge is cut by the clip set in card().
void marinaArt(cairo_t* cr) {
    drawSky(cr, kArtX, kArtY, kArtW, 220, palette::skyTop, palette::skyBottom);
    drawSun(cr, 470, 90, 34);
    drawCloud(cr, 150, 80, 120);
    drawSkyline(cr, kArtX - 10, kArtX + kArtW + 10, 230, 0.55, 0.0, 21);
    drawLagoon(cr, kArtX, 230, kArtW, 70);
    // A little ferry on the lagoon.
    cairo_move_to(cr, 400, 256);
    cairo_line_to(cr, 500, 256);
    cairo_line_to(cr, 486, 274);
    cairo_line_to(cr, 412, 274);
    cairo_close_path(cr);
    shape(cr, palette::white, 3);
    cairo_rectangle(cr, 424, 240, 48, 16);
    shape(cr, palette::okadaRed, 3);
}

void mushinArt(cairo_t* cr) {
    drawSky(cr, kArtX, kArtY, kArtW, 260, Rgb::hex(0x5fb2e8), Rgb::hex(0xffe0a8));
    drawCloud(cr, 420, 80, 130);
    drawSkyline(cr, kArtX, kArtX + kArtW, 190, 0.45, 0.6, 33);
    // The row starts 30 points outside the window and ends beyond it, so the clip cuts through
    // houses and no row end shows.
    drawHouses(cr, kArtX - 30, kArtX + kArtW + 30, 300, 0.75, 17);
}

void lereArt(cairo_t* cr) {
    drawSky(cr, kArtX, kArtY, kArtW, 260, Rgb::hex(0x4a9fe0), palette::skyBottom);
    drawSun(cr, 110, 90, 30);
    // The national stadium's bowl behind the houses.
    ellipse(cr, 330, 200, 200, 70);
    // The bowl goes from back to front: the outer wall, then the green inside, then the
    // floodlights. The houses and palms come later and hide its foot.
    shape(cr, Rgb::hex(0xd9d2c3), 3);
    ellipse(cr, 330, 188, 170, 44);
    shape(cr, palette::green, 3);
    // The masts stand at x 170, 277, 384 and 491. Each lamp panel is centred on its mast and drawn
    // after it, covering its top.
    for (int i = 0; i < 4; ++i) {
        double x = 170 + i * 107;
        cairo_rectangle(cr, x, 92, 8, 80);
        shape(cr, Rgb::hex(0x8e9099), 2);
        roundedRect(cr, x - 14, 82, 36, 16, 4);
        shape(cr, Rgb::hex(0xfff2b0), 2);
    }
    drawHouses(cr, kArtX - 20, kArtX + kArtW + 20, 300, 0.6, 41);
    drawPalm(cr, 70, 300, 170, 10);
    drawPalm(cr, 540, 300, 150, -12);
}

void lekkiArt(cairo_t* cr) {
    drawSky(cr, kArtX, kArtY, kArtW, 240, palette::sunsetTop, palette::sunsetBottom);
    drawSun(cr, 300, 200, 46);
    drawLagoon(cr, kArtX, 210, kArtW, 60);
    // The Lekki-Ikoyi link bridge: one pylon, fans of cables, a curved deck.
    const Rgb white = palette::white;
    cairo_move_to(cr, kArtX, 232);
    cairo_curve_to(cr, 200, 214, 380, 214, kArtX + kArtW, 232);
    cairo_set_line_width(cr, 10);
    setColour(cr, palette::outline);
    // The deck's curve is stroked twice. Keeping the path lets the white 6-point line lie on the
    // dark 10-point one, leaving 2 points of outline on each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 6);
    setColour(cr, white);
    cairo_stroke(cr);
    setColour(cr, white.withAlpha(0.9));
    cairo_set_line_width(cr, 2);
    // Five cables fan out on each side of the pylon. The first runs from height 127 to the deck at
    // 375 on the left and 450 on the right, the fifth from 155 to 195 and 570.
    for (int i = 1; i <= 5; ++i) {
        cairo_move_to(cr, 420, 120 + i * 7);
        cairo_line_to(cr, 420 - i * 45, 226);
        cairo_move_to(cr, 420, 120 + i * 7);
        cairo_line_to(cr, 420 + i * 30, 228);
    }
    cairo_stroke(cr);
    // The pylon follows the cables so that it covers their upper ends. It widens from 8 points at
    // the top to 20 at the deck.
    cairo_move_to(cr, 410, 230);
    cairo_line_to(cr, 416, 110);
    cairo_line_to(cr, 424, 110);

    cairo_line_to(cr, 430, 230);
    cairo_close_path(cr);
    shape(cr, white, 3);
    // The beach in front.
    drawSky(cr, kArtX, 262, kArtW, 60, palette::sand.lighter(0.2), palette::sand);
    drawPalm(cr, 80, 300, 150, 20);
    drawPalm(cr, 530, 300, 130, -20);
}

// Paints one district's card, from the frame inwards and then the tags and the name on top. The
// index must be 0 to 3, as it is used unchecked in both tables.
Picture card(int index, bool pressed) {
    Picture p(static_cast<int>(kCardW * kCardScale), static_cast<int>(kCardH * kCardScale));
    cairo_t* cr = p.cr();
    // From here on everything is in card points, and the line widths are enlarged along with the
    // shapes.
    cairo_scale(cr, kCardScale, kCardScale);
    const District& d = kDistricts[index];
    // Frame with a soft drop shadow.
    roundedRect(cr, 8, 12, kCardW - 12, kCardH - 16, 44);
    setColour(cr, Rgb{0, 0, 0, 0.3});
    cairo_fill(cr);
    roundedRect(cr, 4, 4, kCardW - 12, kCardH - 14, 40);
    shape(cr, pressed ? palette::wallCream.darker(0.15) : palette::wallCream, 5);
    // The district's painting, clipped to its window.
    cairo_save(cr);
    // Clipping uses up the path and lasts until the matching restore. The save and restore inside
    // it undo just the painting's shift, so the road is clipped too.
    roundedRect(cr, kArtX, kArtY, kArtW, kArtH, 28);
    cairo_clip(cr);
    // The district's road with its lanes along the bottom of the painting, the painting
    // standing on its pavement.
    const double roadTop = kArtY + kArtH - 8 - 17 * d.lanes;
    // cairo_paint floods the whole clip, so any spot the painting leaves bare shows this colour
    // and not the cream frame.
    setColour(cr, Rgb::hex(d.skyTop));
    cairo_paint(cr);
    cairo_save(cr);
    // Moves the painting's ground to 34 above the road, 6 points below the pavement's upper edge,
    // where the street then covers its foot. More lanes push it higher: Marina's road starts at
    // 332 and shifts it by -2, Lekki's at 281 and by -53.
    cairo_translate(cr, 0, roadTop - 34 - kPaintedGround);
    void (*const paintings[])(cairo_t*) = {marinaArt, mushinArt, lereArt, lekkiArt};
    paintings[index](cr);
    cairo_restore(cr);
    // Drawn after the shift is undone, as roadTop is already in card points. It runs the card's
    // full width and the clip trims the ends.
    drawStreet(cr, kCardW, roadTop, kArtY + kArtH, d.lanes);
    if (index == 1) {
        // Mushin's danfos, one in each direction.
        double lane = (kArtY + kArtH - roadTop) / d.lanes;
        // Mushin's road is 59 points high, so a lane is about 19.7. The two danfos are placed at
        // about 333 and 358, in the first and third lanes.
        drawDanfo(cr, 190, roadTop + lane * 0.9, 0.4);
        drawDanfo(cr, 440, roadTop + lane * 2.2, 0.44, false);
    }
    cairo_restore(cr);
    // The window is traced again because the clip consumed the first path. Stroking after the
    // restore keeps the outline's full width, whose outer half the clip would have cut off.
    roundedRect(cr, kArtX, kArtY, kArtW, kArtH, 28);
    strokeOutline(cr, 4);
    cairo_new_path(cr);
    // Lane count and stop count tags.
    std::string lanes = std::to_string(d.lanes) + " LANES";
    roundedRect(cr, 40, 40, 160, 50, 18);
    shape(cr, palette::okadaRed, 3.5);
    drawText(cr, Face::Black, 28, lanes, 120, 75, Align::Center, palette::white, 3);
    std::string stops = std::to_string(d.stops) + " STOPS";
    // This tag mirrors the 40-point margin of the left one: it spans 390 to 560, so its text is
    // centred at 475.
    roundedRect(cr, kCardW - 40 - 170, 40, 170, 50, 18);
    shape(cr, palette::buttonBlue, 3.5);
    drawText(cr, Face::Black, 28, stops, kCardW - 40 - 85, 75, Align::Center, palette::white, 3);
    // The name in golden letters under the painting.
    drawTitleText(cr, d.name, kCardW / 2, 470, 84);
    if (pressed) {
        // The pressed card keeps its size and position and is just tinted, over the whole frame
        // including the tags and the name.
        roundedRect(cr, 4, 4, kCardW - 12, kCardH - 14, 40);
        setColour(cr, Rgb{0.1, 0.05, 0.02, 0.18});
        cairo_fill(cr);
    }
    return p;
}

Picture lockOverlay() {
    // The overlay has the card's size, scale and frame outline, so that it covers a card exactly
    // when placed at the same spot. Change them together.
    Picture p(static_cast<int>(kCardW * kCardScale), static_cast<int>(kCardH * kCardScale));
    cairo_t* cr = p.cr();
    cairo_scale(cr, kCardScale, kCardScale);
    roundedRect(cr, 4, 4, kCardW - 12, kCardH - 14, 40);
    setColour(cr, Rgb::hex(0x141a2c, 0.74));
    cairo_fill_preserve(cr);
    strokeOutline(cr, 5);
    cairo_new_path(cr);
    ellipse(cr, kCardW / 2 - 4, 180, 100, 100);
    setColour(cr, Rgb{1, 1, 1, 0.12});
    cairo_fill(cr);
    ui::drawLock(cr, kCardW / 2 - 4, 198, 190);
    drawText(cr, Face::Black, 60, "LOCKED", kCardW / 2 - 4, 345, Align::Center, palette::white, 5);
    return p;
}

// A page-turning arrow; pressed, it darkens and steps a little in the way it points.
Picture arrow(bool right, bool pressed) {
    Picture p(90, 130);
    cairo_t* cr = p.cr();
    if (!right) {
        cairo_translate(cr, 90, 0);
        cairo_scale(cr, -1, 1);
    }
    if (pressed)
        cairo_translate(cr, 3, 0);
    cairo_move_to(cr, 16, 12);
    cairo_line_to(cr, 78, 65);
    cairo_line_to(cr, 16, 118);
    cairo_line_to(cr, 30, 65);
    cairo_close_path(cr);
    shape(cr, pressed ? palette::goldDark : palette::gold, 5);
    return p;
}

Picture dot(bool lit) {
    Picture p(44, 44);
    cairo_t* cr = p.cr();
    // Both dots share one picture size, so the larger lit dot does not upset the spacing of the
    // row.
    ellipse(cr, 22, 22, lit ? 17 : 13, lit ? 17 : 13);
    shape(cr, lit ? palette::gold : Rgb::hex(0x8a93a8), 3.5);
    return p;
}

Picture gem() {
    Picture p(90, 84);
    cairo_t* cr = p.cr();
    cairo_move_to(cr, 22, 8);
    cairo_line_to(cr, 68, 8);
    cairo_line_to(cr, 84, 30);
    cairo_line_to(cr, 45, 78);
    cairo_line_to(cr, 6, 30);
    cairo_close_path(cr);
    shape(cr, palette::green.lighter(0.1), 4);
    // The facets are added after the filled body, which would otherwise hide them.
    cairo_move_to(cr, 6, 30);
    cairo_line_to(cr, 84, 30);
    cairo_move_to(cr, 32, 30);
    cairo_line_to(cr, 45, 76);
    cairo_line_to(cr, 58, 30);
    setColour(cr, palette::outline.withAlpha(0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return p;
}

} // namespace

void makeLevelSelect(Output& out) {
    for (int i = 0; i < 4; ++i) {
        std::string n = std::to_string(i + 1);
        out.png("menu_level" + n + ".png", card(i, false));
        out.png("menu_level" + n + "_pressed.png", card(i, true));
    }
    out.png("menu_level_locked.png", lockOverlay());
    out.png("menu_arrow_left.png", arrow(false, false));
    out.png("menu_arrow_right.png", arrow(true, false));
    out.png("menu_arrow_left_pressed.png", arrow(false, true));
    out.png("menu_arrow_right_pressed.png", arrow(true, true));
    out.png("menu_dot_on.png", dot(true));
    out.png("menu_dot_off.png", dot(false));
    out.png("menu_gem.png", gem());
    out.png("menu_notice_board.png", ui::board(980, 460, "LOCKED"));

    Layout l("LEVELS", 75);
    LayoutNode& root = l.root();
    root.size(1920, 1080);
    root.add(sprite("background", kBackground).pos(960, 540).z(-2));
    root.add(sprite("dim", kWhite).pos(960, 540).colour(0, 0, 0).opacity(140).z(-1));
    root.add(label("heading", "CHOOSE A DISTRICT", fonts::kTitle).pos(960, 985).scale(0.8));
    root.add(button("backbutton", kBackButton, kBackButtonPressed).pos(110, 980));
    root.add(button("storebutton", kStoreButton, kStoreButtonPressed).pos(1810, 975));
    root.add(sprite("greengem", "menu_gem.png").pos(1560, 980));
    root.add(label("gems_label", "0", fonts::kNumber).anchor(0, 0.5).pos(1615, 980));

    LayoutNode pages = pageView("levels_pageview", 1600, 800).pos(960, 470);
    for (int i = 0; i < 4; ++i) {
        std::string n = std::to_string(i + 1);
        LayoutNode page = panel("level" + n + "_panel", 1600, 800);
        page.add(button("level" + n, "menu_level" + n + ".png", "menu_level" + n + "_pressed.png")
                     .pos(800, 440)
                     .scale(0.43));
        if (i > 0)
            page.add(
                button("level" + n + "locked", "menu_level_locked.png").pos(800, 440).scale(0.43));
        // Buttons that turn to the neighbouring page; none points past the first or last.
        if (i > 0)
            page.add(button("arrow_left", "menu_arrow_left.png", "menu_arrow_left_pressed.png")
                         .pos(330, 440));
        if (i < 3)
            page.add(button("arrow_right", "menu_arrow_right.png", "menu_arrow_right_pressed.png")
                         .pos(1270, 440));
        for (int k = 0; k < 4; ++k)
            page.add(sprite("dot" + std::to_string(k + 1),
                            k == i ? "menu_dot_on.png" : "menu_dot_off.png")
                         .pos(800 + (k - 1.5) * 56, 110));
        pages.add(std::move(page));
    }
    root.add(std::move(pages));

    // The lock notice, over a darker veil, hidden until frame 36.
    root.add(sprite("lock_veil", kWhite).pos(960, 540).colour(0, 0, 0).opacity(0).visible(false));
    LayoutNode notice = node("lock_notice").pos(960, 520).visible(false);
    notice.add(sprite("board", "menu_notice_board.png").pos(0, 0));
    notice.add(text("line1", "Complete the previous district", fonts::kText)
                   .set("align", "center")
                   .pos(0, 20));
    notice.add(
        text("line2", "to unlock this one!", fonts::kText).set("align", "center").pos(0, -40));
    // The game closes the notice on a touch anywhere, as well as on the back key.
    notice.add(text("hint", "Tap or click anywhere to close", fonts::kText, 30)
                   .set("align", "center")
                   .colour(255, 214, 102)
                   .pos(0, -130));
    root.add(std::move(notice));

    // Opening: the cards slide up, the heading drops, the buttons pop.
    l.track("levels_pageview", "position",
            {{0, numberPair(960, -430), "out"}, {28, numberPair(960, 470)}});
    l.track("heading", "position", {{0, numberPair(960, 1250), "out"}, {22, numberPair(960, 985)}});
    for (const char* b : {"backbutton", "storebutton"})
        l.track(b, "scale", {{0, 0.0}, {12, 0.0, "out"}, {26, 1.15, "inOut"}, {35, 1.0}});
    // Notice in (35-55) and out (60-75).
    for (const char* n : {"lock_notice", "lock_veil"})
        l.track(n, "visible", {{0, false}, {36, true}, {75, false}});
    l.track(
        "lock_notice", "scale",
        {{0, 0.0}, {35, 0.0, "out"}, {49, 1.1, "inOut"}, {55, 1.0}, {60, 1.0, "in"}, {75, 0.0}});
    l.track("lock_veil", "opacity", {{0, 0}, {35, 0}, {48, 150}, {60, 150}, {75, 0}});
    out.layout("LEVELS.csb", l);
}

} // namespace art::menus
