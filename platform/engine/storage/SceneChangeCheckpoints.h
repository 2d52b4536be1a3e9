// Storage's side of the scene-change hook: every open database copies its write-ahead log into
// its file when the running scene changes, a frame the player expects to take a moment (storage
// runs no automatic checkpoints; see SqliteDatabase). The engine context subscribes it to its
// director's hook; storage itself never reaches for the director.
#pragma once

#include "engine/base/Hook.h"

namespace engine {

class SceneChangeCheckpoints {
public:
    // Subscribes SqliteDatabase::checkpointAll to the hook.
    static Hook::Subscription subscribe(Hook& sceneChanged);
};

} // namespace engine
