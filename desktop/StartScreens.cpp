#include "desktop/StartScreens.h"

#include "desktop/StartupScreen.h"

namespace desktop {

std::string describeStartPoint(const StartPoint& start) {
    switch (start.kind) {
    case StartPoint::Kind::SPLASH:
        return "splash";
    case StartPoint::Kind::MENU:
        return "menu";
    case StartPoint::Kind::LEVELS:
        return "levels";
    case StartPoint::Kind::MAP:
        return "map:" + std::to_string(start.district);
    case StartPoint::Kind::RUN:
        return "run:" + std::to_string(start.district) + ":" + std::to_string(start.stop);
    }
    return "?";
}

engine::Scene* makeStartScene(const StartPoint& start, bool startGiven, std::string& error) {
    // No game screen exists yet: without --start the program shows its own start screen, the
    // furthest it can go; naming a screen is refused until that screen is built.
    if (!startGiven) {
        return StartupScreen::createScene();
    }
    error = "--start " + describeStartPoint(start) +
            ": that screen is not in the game yet (none of splash, menu, levels, map, run is)";
    return nullptr;
}

} // namespace desktop
