// The sky every district shares (Background.csb, the sunny morning district 0 shows) and the
// drifting clouds (Cloud.csb) that each district hangs on its own sky.

#include "scenery/Districts.h"
#include "scenery/SceneryKit.h"

#include <cmath>

namespace art::scenery {

namespace {

Picture morningSky() {
    Picture p(1920, 1080);
    cairo_t* cr = p.cr();
    verticalGradient(cr, 0, 0, 1920, 1080,
                     {{0, Rgb::hex(0x2f8fd8)},
                      {0.45, palette::skyTop.lighter(0.25)},
                      {0.75, palette::skyBottom},
                      {1, Rgb::hex(0xfff2d6)}});
    // The sun high on the right, with a wide warm halo.
    glow(cr, 1480, 210, 420, Rgb::hex(0xfff6d0, 0.55));
    glow(cr, 1480, 210, 170, Rgb::hex(0xffffff, 0.7));
    cairo_arc(cr, 1480, 210, 78, 0, 2 * M_PI);
    fillShaded(cr, Rgb::hex(0xfff1a8), 0.4, 0.05);
    setColour(cr, Rgb::hex(0xffd66b));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Far haze over the horizon, where the lagoon and the sea meet the sky.
    verticalGradient(cr, 0, 600, 1920, 480,
                     {{0, Rgb::hex(0xffffff, 0)},
                      {0.7, Rgb::hex(0xfff4e0, 0.55)},
                      {1, Rgb::hex(0xfff4e0, 0.7)}});
    return p;
}

// One band of clouds, 1920 wide, that joins itself at its ends (a cloud cut by one edge goes
// on at the other), so two copies side by side can drift and wrap.
Picture cloudStrip(int height, int count, double scale, uint32_t seed, double alpha) {
    Picture p(1920, height);
    cairo_t* cr = p.cr();
    for (int i = 0; i < count; ++i) {
        uint32_t s = seed * 101 + i * 7;
        double w = (260 + 200 * unit(s)) * scale, h = w * (0.34 + 0.1 * unit(s + 1));
        double cx = (i + 0.2 + 0.6 * unit(s + 2)) * 1920.0 / count;
        double base = h + 10 + (height - h - 20) * unit(s + 3);
        for (double shift : {-1920.0, 0.0, 1920.0}) {
            if (cx + shift + w < 0 || cx + shift - w > 1920)
                continue;
            cloud(cr, cx + shift, base, w, h, s, palette::white, Rgb::hex(0xc4d2e6),
                  Rgb::hex(0x8fa6c4), alpha);
        }
    }
    return p;
}

Picture gull() {
    Picture p(60, 30);
    cairo_t* cr = p.cr();
    cairo_move_to(cr, 4, 10);
    cairo_curve_to(cr, 14, 2, 24, 4, 30, 16);
    cairo_curve_to(cr, 36, 4, 46, 2, 56, 10);
    cairo_curve_to(cr, 46, 8, 38, 12, 31, 24);
    cairo_line_to(cr, 29, 24);
    cairo_curve_to(cr, 22, 12, 14, 8, 4, 10);
    cairo_close_path(cr);
    shape(cr, palette::white, 2.5);
    return p;
}

} // namespace

void makeSkyAndClouds(Output& out) {
    out.png(kBirdUp, gull());

    Layout background("Background", 0);
    background.root().size(1920, 1080);
    out.png("sc_sky_morning.png", morningSky());
    background.root().add(sprite("sky", "sc_sky_morning.png").anchor(0, 0).z(-100));
    out.layout("Background.csb", background);

    // Two bands drifting right to left: the far one crosses the screen once per loop, the near
    // one twice, so both wrap seamlessly on the loop's last frame.
    const int duration = 1200;
    Layout clouds("Cloud", duration);
    out.png("sc_clouds_far.png", cloudStrip(300, 5, 0.7, 3, 0.85));
    out.png("sc_clouds_near.png", cloudStrip(320, 3, 1.15, 9, 0.92));
    LayoutNode far = node("far"), near = node("near");
    far.add(sprite("far_a", "sc_clouds_far.png").anchor(0, 0).pos(0, 760).opacity(170));
    far.add(sprite("far_b", "sc_clouds_far.png").anchor(0, 0).pos(1920, 760).opacity(170));
    near.add(sprite("near_a", "sc_clouds_near.png").anchor(0, 0).pos(0, 690).opacity(215));
    near.add(sprite("near_b", "sc_clouds_near.png").anchor(0, 0).pos(1920, 690).opacity(215));
    clouds.root().add(std::move(far)).add(std::move(near));
    clouds.track("far", "position", {{0, numberPair(0, 0)}, {duration, numberPair(-1920, 0)}});
    // The near band wraps half-way: one frame before it lands on -1920 it jumps to the
    // equivalent 0.
    const int half = duration / 2;
    clouds.track("near", "position",
                 {{0, numberPair(0, 0)},
                  {half - 1, numberPair(-1920.0 * (half - 1) / half, 0), "step"},
                  {half, numberPair(0, 0)},
                  {duration, numberPair(-1920, 0)}});
    out.layout("Cloud.csb", clouds);
}

} // namespace art::scenery
