// The bus-stop boards that mark the arrival at a stop: a shelter or poles carrying a long sign
// on which the game writes the stop's name (the widest, "Silverbird Taxi Park", must fit).

#include "scenery/Pieces.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace art::scenery {

namespace {

struct Sign {
    double x, y, width, height;
    Rgb face, border, ink;
};

// The sign's face is left plain: the game's label writes the name on it.
void drawSign(cairo_t* cr, const Sign& s, bool lit) {
    if (lit)
        glow(cr, s.x + s.width / 2, s.y + s.height / 2, s.width * 0.75, Rgb::hex(0xfff0c0, 0.35));
    roundedRect(cr, s.x, s.y, s.width, s.height, 12);
    shape(cr, s.border);
    roundedRect(cr, s.x + 9, s.y + 9, s.width - 18, s.height - 18, 7);
    fillShaded(cr, s.face, lit ? 0.3 : 0.12, 0.06);
    strokeOutline(cr, 2, s.border.darker(0.3));
    cairo_new_path(cr);
    // Bolts in the corners.
    for (double bx : {s.x + 18, s.x + s.width - 18})
        for (double by : {s.y + 18, s.y + s.height - 18}) {
            cairo_arc(cr, bx, by, 3.5, 0, 2 * M_PI);
            shape(cr, Rgb::hex(0xb9bcc0), 1.2);
        }
}

// The small "BUS STOP" plaque with a bus pictogram.
void plaque(cairo_t* cr, double cx, double y, const Rgb& face, const Rgb& ink) {
    roundedRect(cr, cx - 110, y, 220, 46, 8);
    shape(cr, face, 3);
    roundedRect(cr, cx - 96, y + 11, 38, 24, 5);
    shape(cr, ink, 0);
    for (double wx : {cx - 92.0, cx - 80.0, cx - 68.0}) {
        cairo_rectangle(cr, wx, y + 14, 8, 8);
        fillFlat(cr, face);
        cairo_new_path(cr);
    }
    drawText(cr, Face::Black, 24, "BUS STOP", cx + 20, y + 32, Align::Center, ink);
}

void post(cairo_t* cr, double x, double top, double bottom, double width, const Rgb& colour) {
    box(cr, x - width / 2, top, width, bottom - top, colour, 3);
}

} // namespace

BoardArt busStopBoard(int design, Mood mood) {
    const Rgb yellow = palette::danfoYellow, black = Rgb::hex(0x1e1b18);
    const Rgb green = palette::greenDark, white = palette::white;
    const Rgb steel = Rgb::hex(0x7d8890);
    int w = 0, h = 0;
    Sign sign{};
    std::function<void(cairo_t*, double g)> scene;
    switch (design) {
    case 0:
        // A yellow shelter with a black-striped roof; the name across its top.
        w = 780, h = 430;
        sign = {140, 40, 500, 92, yellow, black, black};
        scene = [=](cairo_t* cr, double g) {
            post(cr, 160, 132, g + kFoot, 14, steel);
            post(cr, 620, 132, g + kFoot, 14, steel);
            post(cr, 120, 200, g + kFoot, 16, yellow.darker(0.1));
            post(cr, 660, 200, g + kFoot, 16, yellow.darker(0.1));
            cairo_move_to(cr, 70, 230);
            cairo_line_to(cr, 100, 180);
            cairo_line_to(cr, 680, 180);
            cairo_line_to(cr, 710, 230);
            cairo_close_path(cr);
            shape(cr, yellow);
            for (double x = 110; x < 680; x += 60) {
                cairo_move_to(cr, x, 184);
                cairo_line_to(cr, x + 26, 184);
                cairo_line_to(cr, x + 12, 226);
                cairo_line_to(cr, x - 14, 226);
                cairo_close_path(cr);
                fillFlat(cr, black);
                cairo_new_path(cr);
            }
            // Back panel with an advert, a bench.
            box(cr, 140, 240, 500, g - 300, Rgb::hex(0xdfe9ee), 3);
            box(cr, 170, 258, 200, g - 336, palette::buttonOrange, 3);
            drawText(cr, Face::Title, 40, "Jollof", 270, 330, Align::Center, white, 2.5);
            box(cr, 400, 258, 210, g - 336, palette::buttonBlue.lighter(0.2), 3);
            drawText(cr, Face::Black, 26, "RECHARGE", 505, 320, Align::Center, white);
            box(cr, 190, g - 56, 400, 14, palette::trunk, 3);
            box(cr, 210, g - 42, 10, 42, steel, 2);
            box(cr, 560, g - 42, 10, 42, steel, 2);
            person(cr, 386, g, 150, palette::wallTeal, true);
            person(cr, 640, g, 160, palette::okadaRed);
        };
        break;
    case 1:
        // Two green poles with the green-and-white sign of the state's stops.
        w = 640, h = 400;
        sign = {60, 100, 520, 96, white, green, green};
        scene = [=](cairo_t* cr, double g) {
            post(cr, 120, 100, g + kFoot, 16, green);
            post(cr, 520, 100, g + kFoot, 16, green);
            plaque(cr, 320, 40, green, white);
            box(cr, 200, 212, 12, g - 212 + kFoot, steel, 3);
            box(cr, 140, 230, 132, 80, white, 3);
            drawText(cr, Face::Black, 18, "NO PARKING", 206, 262, Align::Center, palette::okadaRed);
            drawText(cr, Face::Black, 18, "BUSES ONLY", 206, 292, Align::Center, black);
            person(cr, 400, g, 150, palette::danfoYellow, true);
            person(cr, 460, g, 140, palette::buttonBlue);
            bush(cr, 520, g + 6, 110, 40);
        };
        break;
    case 2:
        // A danfo waiting at the stop's big yellow board.
        w = 1060, h = 400;
        sign = {30, 60, 500, 96, yellow, black, black};
        scene = [=](cairo_t* cr, double g) {
            post(cr, 80, 156, g + kFoot, 16, black);
            post(cr, 480, 156, g + kFoot, 16, black);
            for (int i = 0; i < 10; ++i) {
                double y = 170 + i * 20;
                cairo_rectangle(cr, 72, y, 16, 10);
                cairo_rectangle(cr, 472, y, 16, 10);
                fillFlat(cr, yellow);
                cairo_new_path(cr);
            }
            groundShadow(cr, 800, g, 260, 18);
            danfo(cr, 560, g, 480);
            drawText(cr, Face::Black, 16, "OSHODI - OBALENDE", 820, g - 133, Align::Center, black);
            person(cr, 250, g, 150, palette::green, true);
            person(cr, 330, g, 130, palette::buttonOrange);
        };
        break;
    case 3:
        // A glazed shelter with a blue roof and the sign standing on it.
        w = 800, h = 430;
        sign = {140, 30, 520, 92, green, white, white};
        scene = [=](cairo_t* cr, double g) {
            post(cr, 220, 122, 170, 12, steel);
            post(cr, 580, 122, 170, 12, steel);
            for (double x : {90.0, 400.0, 710.0})
                post(cr, x, 180, g + kFoot, 14, steel);
            // Glass panels.
            for (int i = 0; i < 2; ++i) {
                cairo_rectangle(cr, 100 + i * 310, 200, 290, g - 240);
                fillFlat(cr, palette::glass.withAlpha(0.45));
                strokeOutline(cr, 3);
                cairo_new_path(cr);
                cairo_move_to(cr, 130 + i * 310, 220);
                cairo_line_to(cr, 180 + i * 310, 300);
                strokeOutline(cr, 4, white.withAlpha(0.7));
                cairo_new_path(cr);
            }
            roundedRect(cr, 50, 164, 700, 34, 12);
            shape(cr, palette::buttonBlue);
            box(cr, 180, g - 60, 440, 14, steel.lighter(0.2), 3);
            person(cr, 250, g, 160, palette::wallPink, true);
            person(cr, 560, g, 150, palette::danfoYellow);
            bush(cr, 0, g + 6, 90, 40);
        };
        break;
    default:
        throw std::invalid_argument("no bus-stop board design " + std::to_string(design));
    }
    Picture p(w, h);
    cairo_t* cr = p.cr();
    double g = h - kFoot;
    scene(cr, g);
    bool night = mood == Mood::Night;
    if (!night)
        drawSign(cr, sign, false);
    applyMood(p, mood);
    if (night) {
        // By night the sign is lit from a lamp above it.
        drawSign(cr, sign, true);
        streetLamp(cr, sign.x + sign.width - 60, sign.y + 4, 60, true);
    }
    BoardArt art;
    art.signX = sign.x + sign.width / 2;
    art.signY = sign.y + sign.height / 2;
    art.ink = sign.ink;
    // Scale the label so the longest stop name fills most of the sign.
    double longest = textWidth(cr, Face::Black, 30, "Silverbird Taxi Park");
    art.textScale = std::min(1.4, (sign.width - 60) / longest);
    art.picture = std::move(p);
    return art;
}

} // namespace art::scenery
