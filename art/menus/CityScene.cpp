// The full-screen Lagos street behind the poster and the menus.
#include "menus/MenuArt.h"

namespace art::menus {

void drawCityScene(cairo_t* cr, double horizonY, double streetTop, int lanes) {
    const double w = 1920, h = 1080;
    drawSky(cr, 0, 0, w, horizonY + 10, palette::skyTop, palette::skyBottom);
    drawSun(cr, 1560, 190, 90);
    drawCloud(cr, 330, 170, 300);
    drawCloud(cr, 1120, 120, 240, 0.9);
    drawCloud(cr, 1780, 330, 200, 0.85);
    drawCloud(cr, 720, 300, 180, 0.8);
    // Far towers of the Marina, then nearer, clearer ones.
    drawSkyline(cr, -20, w + 20, horizonY, 0.7, 0.55, 3);
    drawSkyline(cr, 260, 1400, horizonY, 0.85, 0.2, 7);
    // The lagoon from the skyline to the near bank, the bridge across it.
    double bank = streetTop - 90;
    drawLagoon(cr, 0, horizonY, w, bank - horizonY + 20);
    drawBridge(cr, -10, w + 10, horizonY + (bank - horizonY) * 0.45, bank + 20);
    // The near bank: sand, a row of painted houses behind the pavement.
    drawSky(cr, 0, bank, w, streetTop - bank, palette::sand.lighter(0.1),
            palette::laterite.lighter(0.35));
    drawHouses(cr, -30, w + 30, streetTop - 36, 0.62, 5);
    drawStreet(cr, w, streetTop, h, lanes);
}

} // namespace art::menus
