// Which screens `--start` can open, and making the first scene for one. Screens join this table
// as the game gains them; asking for one that is not there yet is an error the program reports.
#pragma once

#include "desktop/CommandLine.h"

#include <string>

namespace engine {
class Scene;
}

namespace desktop {

// The scene to start at, or null with `error` saying what is missing.
engine::Scene* makeStartScene(const StartPoint& start, bool startGiven, std::string& error);

// "splash", "map:2", "run:1:3".
std::string describeStartPoint(const StartPoint& start);

} // namespace desktop
