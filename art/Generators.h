// The generator's parts, one per family of assets, each writing its files through the Output.
// main.cpp runs them in this order; each is free to share nothing with the others except the
// house style of core/Draw.h and the font names of fonts/FontNames.h.
#pragma once

#include "core/Output.h"

namespace art {

void makeFonts(Output& out);           // fonts/: every bitmap font the layouts and labels use
void makeRider(Output& out);           // rider/: the rider's five sheets, power bar, grenade
void makeObstaclesAndHud(Output& out); // obstacles/: obstacles, coins, pickups, effects, hud.csb
void makeScenery(Output& out);         // scenery/: the district layouts, sky, clouds, walls
void makeRoadsAndMaps(Output& out);    // roads/: road tiles, bus-stop maps and pins
void makeMenus(Output& out);           // menus/: splash, poster, menu, levels, settings, tutorial
void makePanels(Output& out);          // panels/: overlays, results, store, earn free coins, ads

} // namespace art
