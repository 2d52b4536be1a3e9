/*
 * Ties the scene-change hook to storage: each firing checkpoints the databases then open.
 */
#include "engine/storage/SceneChangeCheckpoints.h"

#include "engine/storage/SqliteDatabase.h"

namespace engine {

Hook::Subscription SceneChangeCheckpoints::subscribe(Hook& sceneChanged) {
    return sceneChanged.subscribe([] { SqliteDatabase::checkpointAll(); });
}

} // namespace engine
