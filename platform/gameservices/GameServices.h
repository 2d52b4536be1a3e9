// A game-services connection. Nothing in this system connects, so a connection is never
// authorized; the game tests IsAuthorized before reaching the achievements.
#pragma once

#include "gameservices/AchievementManager.h"

namespace gpg {

class GameServices {
public:
    bool IsAuthorized() const;
    AchievementManager& Achievements() { return achievements_; }

private:
    AchievementManager achievements_;
};

} // namespace gpg
