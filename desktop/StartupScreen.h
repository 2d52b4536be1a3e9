// The program's own first screen while the game has none of its screens yet: a flat picture of
// a multi-lane road at dusk drawn from coloured rectangles, with lane markings that scroll, so
// a window, the renderer, the frame pacing and the input path can be seen working.
#pragma once

#include "engine/scene/Layer.h"

#include <vector>

namespace engine {
class LayerColor;
class Scene;
} // namespace engine

namespace desktop {

class StartupScreen : public engine::Layer {
public:
    static engine::Scene* createScene();
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

private:
    std::vector<engine::LayerColor*> markings_;
    engine::LayerColor* rider_ = nullptr;
    int lane_ = 1;
};

} // namespace desktop
