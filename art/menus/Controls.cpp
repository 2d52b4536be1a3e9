// The PC's controls drawn for people: key caps (arrows, W/S, SPACE, P, 1-3), a gamepad glyph and
// its buttons, the small boards they stand on in the tutorial, and "ControlsHint.csb", the board
// a new player's first run shows over the sky. Key caps are cream keys on a darker lip with the
// legend in the house outline colour; the gamepad's buttons are the candy buttons' colours.
#include "core/Ui.h"
#include "fonts/FontNames.h"
#include "menus/MenuScreens.h"

#include <cmath>
#include <string>

namespace art::menus {

namespace {

constexpr int kKey = 84;         // a key cap's side
constexpr int kSpaceWidth = 220; // the space bar
const Rgb kKeyFace = Rgb::hex(0xf4efe4);
const Rgb kPadBody = Rgb::hex(0x3a4456);

enum class Legend { Text, Up, Down };

// An upward (or downward) arrow centred on (cx, cy), size tall.
void arrow(cairo_t* cr, double cx, double cy, double size, bool up) {
    const double s = up ? -1 : 1;
    const double h = size / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + s * h);
    cairo_line_to(cr, cx + size * 0.42, cy + s * h * 0.1);
    cairo_line_to(cr, cx + size * 0.14, cy + s * h * 0.1);
    cairo_line_to(cr, cx + size * 0.14, cy - s * h);
    cairo_line_to(cr, cx - size * 0.14, cy - s * h);
    cairo_line_to(cr, cx - size * 0.14, cy + s * h * 0.1);
    cairo_line_to(cr, cx - size * 0.42, cy + s * h * 0.1);
    cairo_close_path(cr);
    setColour(cr, palette::outline);
    cairo_fill(cr);
}

Picture keyCap(int width, const std::string& text, Legend legend = Legend::Text) {
    Picture p(width, kKey);
    cairo_t* cr = p.cr();
    const double lip = 10;
    roundedRect(cr, 3, 3 + lip, width - 6, kKey - 6 - lip, 14);
    setColour(cr, kKeyFace.darker(0.4));
    cairo_fill_preserve(cr);
    strokeOutline(cr);
    cairo_new_path(cr);
    roundedRect(cr, 3, 3, width - 6, kKey - 6 - lip, 14);
    fillShaded(cr, kKeyFace, 0.3, 0.12);
    strokeOutline(cr);
    cairo_new_path(cr);
    const double cy = 3 + (kKey - 6 - lip) / 2;
    if (legend == Legend::Text) {
        double size = text.size() > 1 ? 30 : 42;
        drawText(cr, Face::Black, size, text, width / 2.0, cy + size * 0.36, Align::Center,
                 palette::outline);
    } else {
        arrow(cr, width / 2.0, cy, 44, legend == Legend::Up);
    }
    return p;
}

// A round gamepad button with its letter.
Picture padButton(const Rgb& base, const std::string& letter) {
    const int d = 72;
    Picture p(d, d);
    cairo_t* cr = p.cr();
    ellipse(cr, d / 2.0, d / 2.0, d / 2.0 - 4, d / 2.0 - 4);
    shape(cr, base);
    drawText(cr, Face::Black, 36, letter, d / 2.0, d / 2.0 + 13, Align::Center, palette::white,
             3.5);
    return p;
}

// A pill-shaped gamepad button (a shoulder button, START).
Picture padPill(int width, const std::string& word) {
    const int h = 56;
    Picture p(width, h);
    cairo_t* cr = p.cr();
    roundedRect(cr, 3, 3, width - 6, h - 6, (h - 6) / 2.0);
    shape(cr, kPadBody.lighter(0.15));
    drawText(cr, Face::Black, 24, word, width / 2.0, h / 2.0 + 9, Align::Center, palette::white, 3);
    return p;
}

// The d-pad with one arm lit.
Picture dPad(bool up) {
    const int d = 84;
    Picture p(d, d);
    cairo_t* cr = p.cr();
    const double c = d / 2.0, arm = 13, reach = 37;
    cairo_new_path(cr);
    cairo_move_to(cr, c - arm, c - reach);
    cairo_line_to(cr, c + arm, c - reach);
    cairo_line_to(cr, c + arm, c - arm);
    cairo_line_to(cr, c + reach, c - arm);
    cairo_line_to(cr, c + reach, c + arm);
    cairo_line_to(cr, c + arm, c + arm);
    cairo_line_to(cr, c + arm, c + reach);
    cairo_line_to(cr, c - arm, c + reach);
    cairo_line_to(cr, c - arm, c + arm);
    cairo_line_to(cr, c - reach, c + arm);
    cairo_line_to(cr, c - reach, c - arm);
    cairo_line_to(cr, c - arm, c - arm);
    cairo_close_path(cr);
    shape(cr, kPadBody.lighter(0.15));
    // The lit arm, and its arrow.
    const double y0 = up ? c - reach + 4 : c + arm, y1 = up ? c - arm : c + reach - 4;
    cairo_rectangle(cr, c - arm + 3, y0, 2 * arm - 6, y1 - y0);
    fillFlat(cr, palette::gold);
    cairo_new_path(cr);
    const double tip = up ? c - reach + 9 : c + reach - 9, base = up ? c - arm - 4 : c + arm + 4;
    cairo_move_to(cr, c, tip);
    cairo_line_to(cr, c + 8, base);
    cairo_line_to(cr, c - 8, base);
    cairo_close_path(cr);
    setColour(cr, palette::outline);
    cairo_fill(cr);
    return p;
}

// A gamepad seen from above, to say "on a gamepad".
Picture padGlyph() {
    const int w = 110, h = 76;
    Picture p(w, h);
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 24, 10);
    cairo_line_to(cr, 86, 10);
    cairo_curve_to(cr, 102, 10, 108, 30, 106, 52);
    cairo_curve_to(cr, 104, 72, 86, 74, 78, 60);
    cairo_line_to(cr, 72, 50);
    cairo_line_to(cr, 38, 50);
    cairo_line_to(cr, 32, 60);
    cairo_curve_to(cr, 24, 74, 6, 72, 4, 52);
    cairo_curve_to(cr, 2, 30, 8, 10, 24, 10);
    cairo_close_path(cr);
    shape(cr, kPadBody);
    // The d-pad on the left, four buttons on the right.
    cairo_rectangle(cr, 20, 26, 18, 6);
    cairo_rectangle(cr, 26, 20, 6, 18);
    fillFlat(cr, palette::white);
    cairo_new_path(cr);
    const Rgb colours[] = {palette::buttonGreen, palette::buttonRed, palette::buttonBlue,
                           palette::danfoYellow};
    const double dx[] = {0, 8, -8, 0}, dy[] = {8, 0, 0, -8};
    for (int i = 0; i < 4; ++i) {
        ellipse(cr, 82 + dx[i], 29 + dy[i], 4.5, 4.5);
        fillFlat(cr, colours[i]);
        cairo_new_path(cr);
    }
    return p;
}

// A dark see-through pill a row of keys stands on, so it reads over any backdrop.
Picture rowBoard(int width, int height) {
    Picture p(width, height);
    cairo_t* cr = p.cr();
    roundedRect(cr, 4, 4, width - 8, height - 8, (height - 8) / 2.0);
    setColour(cr, palette::panel.withAlpha(0.78));
    cairo_fill_preserve(cr);
    setColour(cr, palette::panelLight);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    return p;
}

LayoutNode keyRow(const std::string& name, double x, double y, const char* key1, const char* key2,
                  const char* padPicture) {
    LayoutNode row = node(name);
    row.pos(x, y).visible(false).opacity(0);
    row.add(sprite("board", kControlsRow));
    if (key2) {
        row.add(sprite("key1", key1).pos(-170, 4));
        row.add(sprite("key2", key2).pos(-76, 4));
    } else {
        row.add(sprite("key1", key1).pos(-123, 4));
    }
    row.add(sprite("pad", kControlsPad).pos(52, 0));
    row.add(sprite("padbutton", padPicture).pos(160, 0));
    return row;
}

} // namespace

void makeControls(Output& out) {
    out.png(kKeyUp, keyCap(kKey, "", Legend::Up));
    out.png(kKeyDown, keyCap(kKey, "", Legend::Down));
    out.png(kKeyW, keyCap(kKey, "W"));
    out.png(kKeyS, keyCap(kKey, "S"));
    out.png(kKeySpace, keyCap(kSpaceWidth, "SPACE"));
    out.png(kKeyP, keyCap(kKey, "P"));
    out.png(kKey1, keyCap(kKey, "1"));
    out.png(kKey2, keyCap(kKey, "2"));
    out.png(kKey3, keyCap(kKey, "3"));
    out.png(kControlsPad, padGlyph());
    out.png(kPadUp, dPad(true));
    out.png(kPadDown, dPad(false));
    out.png(kPadA, padButton(palette::buttonGreen, "A"));
    out.png(kPadX, padButton(palette::buttonBlue, "X"));
    out.png(kPadY, padButton(palette::danfoYellow, "Y"));
    out.png(kPadRb, padPill(84, "RB"));
    out.png(kPadStart, padPill(120, "START"));
    out.png(kControlsRow, rowBoard(500, 112));
    out.png(kControlsPanel, ui::board(320, 420));
    out.png("controls_hint_board.png", ui::board(1120, 240));

    // The first run's hint, over the sky (every district's road lies below y 640) and left of
    // the HUD's buttons.
    Layout l("ControlsHint");
    LayoutNode& root = l.root();
    const double rowTop = 850, rowLow = 760, keyScale = 0.8;
    root.add(sprite("board", "controls_hint_board.png").pos(900, 800));
    auto key = [&](const char* name, const char* picture, double x, double y) {
        root.add(sprite(name, picture).pos(x, y).scale(keyScale));
    };
    auto words = [&](const char* name, const char* text, double x, double y) {
        root.add(label(name, text, fonts::kButton).anchor(0, 0.5).pos(x, y).scale(0.8));
    };
    key("key_up", kKeyUp, 425, rowTop);
    key("key_w", kKeyW, 500, rowTop);
    key("key_down", kKeyDown, 590, rowTop);
    key("key_s", kKeyS, 665, rowTop);
    words("lanes", "CHANGE LANE", 720, rowTop);
    key("key_space", kKeySpace, 1175, rowTop);
    words("jump", "JUMP", 1275, rowTop);
    key("key_1", kKey1, 425, rowLow);
    key("key_2", kKey2, 500, rowLow);
    key("key_3", kKey3, 575, rowLow);
    words("powerups", "POWER-UPS", 630, rowLow);
    key("key_p", kKeyP, 1205, rowLow);
    words("pause", "PAUSE", 1260, rowLow);
    out.layout("ControlsHint.csb", l);
}

void addTutorialKeys(LayoutNode& root, Layout& l) {
    // Beside each gesture's caption, under its board: the keys, then the gamepad's.
    root.add(keyRow("keys_up", 990, 668, kKeyUp, kKeyW, kPadUp));
    root.add(keyRow("keys_down", 990, 668, kKeyDown, kKeyS, kPadDown));
    root.add(keyRow("keys_jump", 990, 668, kKeySpace, nullptr, kPadA));
    l.track("keys_up", "opacity", {{0, 0}, {38, 0}, {55, 255}, {80, 255}, {88, 0}});
    l.track("keys_down", "opacity", {{0, 0}, {87, 0}, {95, 255}, {120, 255}, {128, 0}});
    l.track("keys_jump", "opacity", {{0, 0}, {137, 0}, {145, 255}, {185, 255}, {195, 0}});

    // The other keys, on a panel at the right clear of the finger and the rider.
    LayoutNode more = node("keys_more");
    more.pos(1755, 650).visible(false);
    more.add(sprite("board", kControlsPanel));
    more.add(label("pause", "PAUSE", fonts::kButton).pos(0, 150).scale(0.75));
    more.add(sprite("key_p", kKeyP).pos(-62, 88).scale(0.8));
    more.add(sprite("pad_start", kPadStart).pos(52, 84));
    more.add(label("powerups", "POWER-UPS", fonts::kButton).pos(0, 18).scale(0.75));
    more.add(sprite("key_1", kKey1).pos(-86, -46).scale(0.8));
    more.add(sprite("key_2", kKey2).pos(0, -46).scale(0.8));
    more.add(sprite("key_3", kKey3).pos(86, -46).scale(0.8));
    more.add(sprite("pad_x", kPadX).pos(-86, -128).scale(0.85));
    more.add(sprite("pad_y", kPadY).pos(0, -128).scale(0.85));
    more.add(sprite("pad_rb", kPadRb).pos(88, -128));
    root.add(more);
}

} // namespace art::menus
