// Unlocks achievements of a game-services connection. Reached only through an authorized
// GameServices, which a PC never has; an unlock here is logged and goes nowhere.
#pragma once

#include <string>

namespace gpg {

class AchievementManager {
public:
    void Unlock(const std::string& achievementId);
};

} // namespace gpg
