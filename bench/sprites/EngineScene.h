// The benchmark scene built with the engine, as the game builds its screens: a Scene holding a
// background Sprite and one Sprite per field entry, run by the Director on the engine's SDL
// backend. A timer on the scene moves the sprites each frame, so a frame is one director step.
#pragma once

#include "engine/render/SdlRenderer.h"
#include "sprites/SpriteField.h"

#include <memory>
#include <vector>

namespace engine {
class Sprite;
}

namespace bench {

class EngineScene {
public:
    // Resets the director, gives it the renderer and runs the scene (one frame is drawn).
    EngineScene(std::unique_ptr<engine::SdlRenderer> renderer, int count);
    // Resets the director and leaves it a NullRenderer.
    ~EngineScene();
    EngineScene(const EngineScene&) = delete;
    EngineScene& operator=(const EngineScene&) = delete;

    // One director frame step: the field moves one frame and is drawn.
    void drawFrame();
    const engine::SdlRenderer& renderer() const { return *renderer_; }

private:
    void followField();

    engine::SdlRenderer* renderer_; // owned by the director
    SpriteField field_;
    std::vector<engine::Sprite*> sprites_; // held by the scene
};

} // namespace bench
