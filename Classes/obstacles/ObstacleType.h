// The kind of a road hazard, shared by the obstacles, the pattern tables and the power-ups that
// pick obstacles out by kind.
#pragma once

enum ObstacleType {
    OBSTACLE_NONE = 0,
    OBSTACLE_BARREL = 1,
    OBSTACLE_TIRE = 2,
    OBSTACLE_POTHOLE = 3, // the only kind the rider falls into
    OBSTACLE_BLOCK = 4,
    OBSTACLE_CREVICE = 5,
    OBSTACLE_RAMP = 6, // launches the rider, never a hit
    OBSTACLE_OVERHEAD = 7
};

// The kind's name in reports ("barrel", "tyre", …; "none" for anything else).
inline const char* obstacleTypeName(ObstacleType kind) {
    switch (kind) {
    case OBSTACLE_BARREL:
        return "barrel";
    case OBSTACLE_TIRE:
        return "tyre";
    case OBSTACLE_POTHOLE:
        return "pothole";
    case OBSTACLE_BLOCK:
        return "block";
    case OBSTACLE_CREVICE:
        return "crevice";
    case OBSTACLE_RAMP:
        return "ramp";
    case OBSTACLE_OVERHEAD:
        return "overhead";
    default:
        return "none";
    }
}
