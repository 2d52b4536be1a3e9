// Slides the new scene in from the top of the screen over the running one.
#pragma once

#include "engine/scene/TransitionScene.h"

namespace engine {

class TransitionSlideInT : public TransitionScene {
public:
    static TransitionSlideInT* create(float seconds, Scene* scene);

protected:
    void onProgress(float progress) override;
    void drawScenes(RenderQueue& queue, const AffineTransform& transform, float globalZ) override;
};

} // namespace engine
