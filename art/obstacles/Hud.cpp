// The run HUD, "hud.csb": the coin score at the top left on a plate beside a coin, and the four
// power-up buttons, each a round badge with its item and a count at its bottom-right corner.
// The game places the buttons itself and scales them 3.5, so their pictures are small (34 px)
// with shapes and outlines thick enough to hold up magnified.
#include "obstacles/ObstacleArt.h"

#include "core/Draw.h"
#include "fonts/FontNames.h"

#include <cmath>
#include <string>

namespace art::obstacles {

namespace {

constexpr int kButtonSize = 34;
constexpr double kHudScale = 3.5;
// Outlines of the badge pictures: about 4.5 px on screen once magnified.
constexpr double kLine = 1.3;
// Where the count sits in the button's own coordinates (y up): on the bottom-right pill.
constexpr double kCountX = 25, kCountY = 6.5;

enum class Item { Gun, Helmet, Grenade, Speed };

void gunIcon(cairo_t* cr, double cx, double cy) {
    // A chunky toy blaster pointing right: grip, body with a tank on top, orange muzzle.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 7.5, cy);
    cairo_line_to(cr, cx - 2, cy);
    cairo_line_to(cr, cx - 3.5, cy + 8.5);
    cairo_line_to(cr, cx - 9.5, cy + 8.5);
    cairo_close_path(cr);
    fillShaded(cr, palette::buttonOrange, 0.2, 0.2);
    strokeOutline(cr, kLine);
    cairo_new_path(cr);
    cairo_arc(cr, cx + 0.5, cy + 1, 2.6, 0, M_PI);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    roundedRect(cr, cx - 10, cy - 5, 17, 6.5, 2.5);
    fillShaded(cr, palette::white, 0.1, 0.15);
    strokeOutline(cr, kLine);
    cairo_new_path(cr);
    roundedRect(cr, cx - 6.5, cy - 9, 8, 4.5, 2);
    fillShaded(cr, palette::danfoYellow, 0.2, 0.2);
    strokeOutline(cr, kLine);
    cairo_new_path(cr);
    roundedRect(cr, cx + 6, cy - 6.5, 4.5, 9.5, 1.5);
    fillShaded(cr, palette::buttonOrange, 0.3, 0.2);
    strokeOutline(cr, kLine);
    cairo_new_path(cr);
}

void helmetIcon(cairo_t* cr, double cx, double cy) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 9, cy + 5);
    cairo_curve_to(cr, cx - 10.5, cy - 4, cx - 5, cy - 9.5, cx + 1, cy - 9.5);
    cairo_curve_to(cr, cx + 7, cy - 9.5, cx + 10, cy - 4, cx + 9.5, cy + 1);
    cairo_line_to(cr, cx + 9, cy + 6);
    cairo_curve_to(cr, cx + 3, cy + 7.5, cx - 4, cy + 7.5, cx - 9, cy + 5);
    cairo_close_path(cr);
    fillShaded(cr, palette::danfoYellow, 0.3, 0.25);
    strokeOutline(cr, kLine);
    cairo_new_path(cr);
    cairo_move_to(cr, cx + 1.5, cy - 3);
    cairo_curve_to(cr, cx + 4.5, cy - 4, cx + 8, cy - 3.5, cx + 9.6, cy - 2);
    cairo_line_to(cr, cx + 9.3, cy + 2.5);
    cairo_curve_to(cr, cx + 6, cy + 2.5, cx + 3, cy + 2, cx + 1.5, cy + 1);
    cairo_close_path(cr);
    fillFlat(cr, Rgb::hex(0x2c3e5c));
    strokeOutline(cr, kLine * 0.8);
    cairo_new_path(cr);
}

void grenadeIcon(cairo_t* cr, double cx, double cy) {
    ellipse(cr, cx, cy + 2, 6.5, 7.5);
    fillShaded(cr, Rgb::hex(0x6f8f35), 0.3, 0.3);
    strokeOutline(cr, kLine);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 6, cy + 1);
    cairo_line_to(cr, cx + 6, cy + 1);
    cairo_move_to(cr, cx, cy - 5);
    cairo_line_to(cr, cx, cy + 9);
    setColour(cr, palette::outline.withAlpha(0.6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    roundedRect(cr, cx - 3, cy - 8.5, 6, 4, 1);
    fillShaded(cr, Rgb::hex(0xb8c0ca), 0.2, 0.2);
    strokeOutline(cr, kLine * 0.8);
    cairo_new_path(cr);
    cairo_arc(cr, cx - 6, cy - 8, 2.4, 0, 2 * M_PI);
    setColour(cr, palette::outline);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    cairo_arc(cr, cx - 6, cy - 8, 2.4, 0, 2 * M_PI);
    setColour(cr, palette::gold);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void speedIcon(cairo_t* cr, double cx, double cy) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx + 2, cy - 10);
    cairo_line_to(cr, cx - 6, cy + 1);
    cairo_line_to(cr, cx - 0.5, cy + 1);
    cairo_line_to(cr, cx - 3, cy + 10);
    cairo_line_to(cr, cx + 7, cy - 3);
    cairo_line_to(cr, cx + 1.5, cy - 3);
    cairo_line_to(cr, cx + 5, cy - 10);
    cairo_close_path(cr);
    fillShaded(cr, palette::danfoYellow, 0.4, 0.25);
    strokeOutline(cr, kLine);
    cairo_new_path(cr);
}

Rgb badgeColour(Item item) {
    switch (item) {
    case Item::Gun:
        return palette::buttonBlue;
    case Item::Helmet:
        return palette::buttonRed;
    case Item::Grenade:
        return palette::buttonGreen;
    case Item::Speed:
        return palette::buttonOrange;
    }
    return palette::panel;
}

Picture hudButton(Item item, bool pressed) {
    Picture pic(kButtonSize, kButtonSize);
    cairo_t* cr = pic.cr();
    const double cx = 15.5, cy = 16, r = 14;
    const double sink = pressed ? 1 : 0;
    Rgb base = badgeColour(item);
    if (pressed)
        base = base.darker(0.22);
    // A darker lip under the badge, gone when pressed in.
    if (!pressed) {
        ellipse(cr, cx, cy + 1.2, r, r);
        fillFlat(cr, base.darker(0.45));
        strokeOutline(cr, kLine);
        cairo_new_path(cr);
    }
    ellipse(cr, cx, cy + sink, r, r - (pressed ? 0 : 0.6));
    fillShaded(cr, base, pressed ? 0.05 : 0.3, 0.2);
    strokeOutline(cr, kLine);
    cairo_new_path(cr);
    ellipse(cr, cx, cy + sink, r - 2.2, r - 2.8);
    setColour(cr, Rgb::hex(0xffffff, pressed ? 0.15 : 0.35));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The icon sits a little up and left, clear of the count at the corner.
    const double ix = cx - 1, iy = cy - 1.5 + sink;
    switch (item) {
    case Item::Gun:
        gunIcon(cr, ix, iy);
        break;
    case Item::Helmet:
        helmetIcon(cr, ix, iy);
        break;
    case Item::Grenade:
        grenadeIcon(cr, ix + 0.5, iy);
        break;
    case Item::Speed:
        speedIcon(cr, ix, iy);
        break;
    }
    // The pill the count is written on.
    roundedRect(cr, kCountX - 8.5, kButtonSize - kCountY - 5.5, 17, 11, 5.5);
    fillFlat(cr, palette::panel);
    strokeOutline(cr, kLine * 0.9);
    cairo_new_path(cr);
    return pic;
}

Picture scorePlate() {
    Picture pic(360, 104);
    cairo_t* cr = pic.cr();
    roundedRect(cr, 6, 8, 348, 88, 44);
    fillShaded(cr, palette::panel.withAlpha(0.85), 0.12, 0.1);
    strokeOutline(cr, kOutline);
    cairo_new_path(cr);
    roundedRect(cr, 14, 15, 332, 74, 37);
    setColour(cr, palette::panelLight.withAlpha(0.9));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    return pic;
}

LayoutNode hudButtonNode(const std::string& name, const std::string& picture, double y) {
    LayoutNode b = button(name, picture + ".png", picture + "_pressed.png");
    b.pos(1814.64, y).scale(kHudScale);
    // The count font's digits sit 2.5 points above the middle of its line.
    b.add(label("count", "0", fonts::kCount).pos(kCountX, kCountY - 2.5));
    return b;
}

} // namespace

void makeHud(Output& out) {
    const struct {
        Item item;
        const char* picture;
    } buttons[] = {{Item::Gun, "hud_gun"},
                   {Item::Helmet, "hud_helmet"},
                   {Item::Grenade, "hud_grenade"},
                   {Item::Speed, "hud_speed"}};
    for (const auto& b : buttons) {
        out.png(std::string(b.picture) + ".png", hudButton(b.item, false));
        out.png(std::string(b.picture) + "_pressed.png", hudButton(b.item, true));
    }
    out.png("hud_score_plate.png", scorePlate());
    // The buttons as the game shows them, 3.5 times as large, with a count written roughly
    // as the count font will.
    Picture zoom(4 * 260, 2 * 130);
    cairo_t* cr = zoom.cr();
    setColour(cr, palette::skyBottom);
    cairo_paint(cr);
    for (int i = 0; i < 4; ++i)
        for (int pressed = 0; pressed < 2; ++pressed) {
            Picture b = hudButton(buttons[i].item, pressed);
            double x = i * 260 + pressed * 125, y = 4;
            for (int row = 0; row < 2; ++row) {
                cairo_save(cr);
                cairo_translate(cr, x, y + row * 130);
                cairo_scale(cr, kHudScale, kHudScale);
                cairo_set_source_surface(cr, b.surface(), 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
                cairo_paint(cr);
                cairo_restore(cr);
                drawText(cr, Face::Black, 16 * kHudScale * 0.8, row ? "12" : "3",
                         x + kCountX * kHudScale,
                         y + row * 130 + (kButtonSize - kCountY) * kHudScale + 18, Align::Center,
                         palette::white, 2 * kHudScale);
            }
        }
    review(out, "review hud buttons at 3.5", zoom);

    Layout hud("hud", 0);
    LayoutNode& root = hud.root();
    root.size(1920, 1080);
    root.add(sprite("score_plate", "hud_score_plate.png").anchor(0, 1).pos(22, 1062));
    root.add(sprite("coin_icon", "coin_icon.png").pos(88, 1010));
    // The number font's digits sit 12 points above the middle of its line: centre them on the
    // plate.
    root.add(label("score", "0", fonts::kNumber).anchor(0, 0.5).pos(136, 998));
    // The game moves the buttons to these slots and rescales them every frame.
    root.add(hudButtonNode("Gun", "hud_gun", 839.54));
    root.add(hudButtonNode("Helmet", "hud_helmet", 712.53));
    root.add(hudButtonNode("Grenade", "hud_grenade", 580.53));
    root.add(hudButtonNode("SpeedJump", "hud_speed", 453.52));
    out.layout("hud.csb", hud);
}

} // namespace art::obstacles
