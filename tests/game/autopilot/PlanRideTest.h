// A run test that carries out a road planner's inputs as a player's key presses, frame by
// frame, on the real run: the check that a plan the planner calls safe really rides through.
#pragma once

#include "autopilot/Autopilot.h"
#include "autopilot/RoadPlanner.h"
#include "game/run/GamePlayTest.h"

#include "engine/events/InputEvent.h"
#include "engine/scene/Director.h"

#include <vector>

class PlanRideTest : public GamePlayTest {
protected:
    // Each input at the start of its frame (1 = the next), then on to `frames`; whether the run
    // is still riding then.
    bool ride(const std::vector<RoadPlanner::Step>& inputs, int frames) {
        size_t next = 0;
        std::vector<engine::InputEvent> keys;
        for (int frame = 1; frame <= frames; ++frame) {
            if (next < inputs.size() && inputs[next].frame == frame) {
                keys.clear();
                Autopilot::send(inputs[next++].input, keys);
                for (const engine::InputEvent& key : keys)
                    director()->queueInput(key);
            }
            stepFrames(1);
            if (run_->isRunEnding())
                return false;
        }
        return true;
    }
};
