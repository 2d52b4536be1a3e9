// The power-ups a rider can carry: its power-up state, and the node tag of the road pickups and
// the run HUD's buttons.
#pragma once

enum POWERUP {
    POWERUP_NONE = 0,
    POWERUP_HELMET = 1,
    POWERUP_GUN = 2,
    POWERUP_GRENADE = 3,
    POWERUP_SUPER_SPEED = 4
};
