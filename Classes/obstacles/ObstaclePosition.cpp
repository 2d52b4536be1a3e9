/*
 * Stores one pattern entry as given, without checking kind or row.
 */
#include "obstacles/ObstaclePosition.h"

ObstaclePosition::ObstaclePosition(ObstacleType type, const engine::Vec2& position)
    : obstacleType_(type), position_(position) {}
