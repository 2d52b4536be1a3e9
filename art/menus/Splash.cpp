// The splash: the animated logo sheet (49 frames at 12 a second) and the white backdrop it
// plays on, which the run also tints black as its dimming overlay.
#include "menus/MenuArt.h"
#include "menus/MenuScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace art::menus {

namespace {

constexpr int kFrames = 49;
constexpr int kWidth = 600, kHeight = 300;
// Where the finished logo's pieces sit in a frame.
constexpr double kBadgeX = 160, kBadgeY = 138, kBadgeR = 122;
constexpr double kRiderX = 165, kRiderGround = 276, kRiderScale = 0.62;
constexpr double kTitleX = 440, kTitleRoom = 290;
constexpr double kLine1 = 128, kLine2 = 236;

double clamp01(double t) {
    return std::clamp(t, 0.0, 1.0);
}

double easeOut(double t) {
    t = clamp01(t);
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

// Overshoots past 1 and settles: the bounce of a popping letter.
double easeOutBack(double t) {
    t = clamp01(t);
    const double c1 = 2.4, c3 = c1 + 1;
    return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
}

void drawBadge(cairo_t* cr, double scale) {
    if (scale <= 0.01)
        return;
    cairo_save(cr);
    cairo_translate(cr, kBadgeX, kBadgeY);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -kBadgeX, -kBadgeY);
    // Gold rim, then the little city inside the circle.
    ellipse(cr, kBadgeX, kBadgeY, kBadgeR + 12, kBadgeR + 12);
    shape(cr, palette::gold, 5);
    ellipse(cr, kBadgeX, kBadgeY, kBadgeR, kBadgeR);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    double horizon = kBadgeY + 30;
    drawSky(cr, kBadgeX - kBadgeR, kBadgeY - kBadgeR, 2 * kBadgeR, horizon - kBadgeY + kBadgeR,
            palette::sunsetBottom.mix(palette::skyTop, 0.35), palette::sunsetBottom.lighter(0.3));
    drawSun(cr, kBadgeX + 40, horizon - 100, 36);
    drawCloud(cr, kBadgeX - 50, horizon - 120, 90);
    drawSkyline(cr, kBadgeX - kBadgeR - 10, kBadgeX + kBadgeR + 10, horizon, 0.24, 0.15, 9);
    drawLagoon(cr, kBadgeX - kBadgeR, horizon, 2 * kBadgeR, kBadgeR);
    cairo_restore(cr);
    ellipse(cr, kBadgeX, kBadgeY, kBadgeR, kBadgeR);
    strokeOutline(cr, 5);
    cairo_new_path(cr);
    cairo_restore(cr);
}

// The laterite road swoosh the rider lands on.
void drawGround(cairo_t* cr, double reach) {
    if (reach <= 0)
        return;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 18 + reach * 300, kHeight);
    cairo_clip(cr);
    cairo_move_to(cr, 18, kRiderGround - 6);
    cairo_curve_to(cr, 120, kRiderGround - 16, 240, kRiderGround - 14, 318, kRiderGround - 4);
    cairo_line_to(cr, 300, kRiderGround + 14);
    cairo_curve_to(cr, 220, kRiderGround + 8, 110, kRiderGround + 10, 30, kRiderGround + 16);
    cairo_close_path(cr);
    shape(cr, palette::laterite, 4);
    cairo_restore(cr);
}

Picture logoFrame(int f) {
    Picture p(kWidth, kHeight);
    cairo_t* cr = p.cr();
    // Badge pops first (frames 0-9), the road swoosh draws under it.
    drawBadge(cr, easeOutBack((f + 1) / 10.0));
    drawGround(cr, easeOut((f - 3) / 8.0));
    // The rider zooms in from the left (frames 4-16), growing as he comes, and settles on
    // his springs. He stays inside the frame: its edge would show as a cut on the screen.
    const double startX = 80;
    double ride = easeOut((f - 4) / 12.0);
    double riderX = startX + (kRiderX - startX) * ride;
    double riderScale = kRiderScale * (0.45 + 0.55 * ride);
    if (f >= 4) {
        // Dust puffs dropped along the way, each growing and fading.
        for (int k = 0; k < 7; ++k) {
            int born = 5 + k * 2;
            double age = (f - born) / 10.0;
            if (f < born || age > 1)
                continue;
            double t = easeOut((born - 4) / 12.0);
            double bornX = startX + (kRiderX - startX) * t - 70 - 40 * t;
            drawDust(cr, std::max(20.0, bornX - age * 30), kRiderGround - 16 - age * 16,
                     10 + age * 22, 0.85 * (1 - age));
        }
        double settle = f >= 16 && f < 22 ? std::sin((f - 16) / 6.0 * M_PI) * 5 : 0;
        double tilt = f < 16 ? -0.08 * (1 - ride) : 0;
        cairo_push_group(cr);
        cairo_translate(cr, riderX, kRiderGround);
        cairo_rotate(cr, tilt);
        drawOkada(cr, 0, settle, riderScale, f * 0.9);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, clamp01((f - 3) / 4.0));
        // Speed lines while he moves.
        if (f < 17) {
            setColour(cr, palette::laterite.withAlpha(0.7 * (1 - ride)));
            cairo_set_line_width(cr, 5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            for (int i = 0; i < 3; ++i) {
                double y = kRiderGround - 50 - i * 36;
                double x = std::max(12.0, riderX - 100 * riderScale / kRiderScale - i * 12);
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, std::max(4.0, x - 70), y);
            }
            cairo_stroke(cr);
        }
    }
    // The title pops in letter by letter (frames 12-34) with a bounce.
    const char* lines[] = {"VANTU", "VIROR"};
    // As large as the room right of the badge allows.
    const double size =
        std::min(104.0, 100 * kTitleRoom /
                            std::max(titleWidth(cr, lines[0], 100), titleWidth(cr, lines[1], 100)));
    const double baselines[] = {kLine1, kLine2};
    int index = 0;
    for (int line = 0; line < 2; ++line) {
        auto letters = titleLetters(cr, lines[line], size);
        double left = kTitleX - titleWidth(cr, lines[line], size) / 2;
        for (const auto& letter : letters) {
            double t = (f - (12 + index * 2)) / 6.0;
            ++index;
            if (t <= 0)
                continue;
            double s = easeOutBack(t);
            double cx = left + letter.centreX, cy = baselines[line] - size * 0.35;
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, s, s);
            cairo_rotate(cr, (1 - clamp01(t)) * (index % 2 ? -0.4 : 0.4));
            cairo_translate(cr, -cx, -cy);
            drawTitleText(cr, letter.glyph, cx, baselines[line], size);
            cairo_restore(cr);
        }
    }
    // A shine runs over the finished logo (frames 36-47); the last frame is clean.
    if (f >= 36 && f < 48) {
        double t = (f - 36) / 11.0;
        double pulse = std::sin(t * M_PI);
        drawSparkle(cr, 290 + t * 250, 60 + t * 40, 26 * pulse, 0.95);
        drawSparkle(cr, kBadgeX - 80, kBadgeY - 70, 18 * std::sin(clamp01(t * 1.6) * M_PI), 0.9);
    }
    return p;
}

Picture whiteBackdrop() {
    Picture p(1920, 1080);
    cairo_t* cr = p.cr();
    setColour(cr, Rgb::hex(0xfffdf8));
    cairo_paint(cr);
    // A faint warm vignette, light enough to stay white when the run tints it black.
    cairo_pattern_t* v = cairo_pattern_create_radial(960, 540, 300, 960, 540, 1150);
    cairo_pattern_add_color_stop_rgba(v, 0, 0.96, 0.92, 0.85, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0.96, 0.92, 0.85, 0.55);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
    return p;
}

} // namespace

void makeSplash(Output& out) {
    Picture white = whiteBackdrop();
    out.jpeg(kWhite, white, 92);

    SpriteSheet logo("logo");
    for (int f = 0; f < kFrames; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "logo/%04d", f);
        logo.add(name, logoFrame(f));
    }
    out.sheet(logo);

    // The last frame on the backdrop at the splash's scale, to judge the whole screen.
    Picture screen = whiteBackdrop();
    Picture last = logoFrame(kFrames - 1);
    cairo_t* cr = screen.cr();
    cairo_translate(cr, 960 - kWidth, 540 - kHeight);
    cairo_scale(cr, 2, 2);
    cairo_set_source_surface(cr, last.surface(), 0, 0);
    cairo_paint(cr);
    out.review("splash screen (review)", screen);
}

} // namespace art::menus
