// The poster shown for three seconds after the splash: the rider racing danfo buses along the
// lagoon road under the big golden title.
#include "menus/MenuArt.h"
#include "menus/MenuScreens.h"

namespace art::menus {

void makePoster(Output& out) {
    Picture p(1920, 1080);
    cairo_t* cr = p.cr();
    drawCityScene(cr, 600, 800, 3);
    drawPalm(cr, 90, 770, 360, 30);
    drawPalm(cr, 1830, 770, 330, -40);
    drawPalm(cr, 1010, 768, 250, 20);
    // A danfo ahead in the far lane, another behind in the near lane.
    drawDanfo(cr, 1450, 905, 1.05);
    drawDanfo(cr, 160, 1075, 0.9);
    // Dust trail, then the rider big in the middle lane.
    for (int i = 0; i < 6; ++i)
        drawDust(cr, 520 - i * 70, 985 - i * 8, 26 + i * 9, 0.75 - i * 0.11);
    drawOkada(cr, 800, 1010, 1.75, 0.4);
    // Speed lines.
    setColour(cr, palette::white.withAlpha(0.85));
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 4; ++i) {
        double y = 790 + i * 55;
        cairo_move_to(cr, 515 - i * 25, y);
        cairo_line_to(cr, 385 - i * 25, y);
    }
    cairo_stroke(cr);
    drawTitleText(cr, "VANTU VIROR", 960, 300, 230);
    drawText(cr, Face::Black, 56, "RIDE THE STREETS OF LAGOS", 960, 400, Align::Center,
             palette::white, 6);
    out.jpeg("vantuposter.jpg", p, 90);
}

} // namespace art::menus
