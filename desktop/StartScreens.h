// Which screens `--start` can open, and making the first scene for one; the program runs the
// game's launch first and this makes the scene it starts with (the splash by default).
#pragma once

#include "desktop/CommandLine.h"

#include <string>

namespace engine {
class Scene;
}

namespace desktop {

// The scene to start at, or null with `error` saying what is wrong (a district or stop that
// does not exist). startGiven no longer matters: no --start is the splash.
engine::Scene* makeStartScene(const StartPoint& start, bool startGiven, std::string& error);

// Leave run when the run is the only scene (a start in a run, or on a map whose pin replaced
// it): the back key would end the program, so this opens what a run's back shows after the
// game's own start, the level select.
void leaveRunWithNothingBeneath();

// "splash", "map:2", "run:1:3".
std::string describeStartPoint(const StartPoint& start);

} // namespace desktop
