// The game's social-network facade. Only like() does anything: it asks the host activity to like
// the game's page (the earn-free-coins screen rewards it).
#pragma once

class FBManager {
public:
    static FBManager* getInstance();

    void init() {}
    void login() {}
    void logout() {}
    // Calls the host's "fbLike" "()V"; skipped when the host has no such method.
    void like();

private:
    FBManager() = default;
};
