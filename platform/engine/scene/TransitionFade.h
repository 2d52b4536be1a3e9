// Fades the running scene out to a colour (black by default), then the new scene in from it:
// each half takes half the duration.
#pragma once

#include "engine/base/Color.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float seconds, Scene* scene,
                                  const Color3B& color = Color3B::kBlack);

protected:
    void onProgress(float progress) override;
    void drawScenes(RenderQueue& queue, const AffineTransform& transform, float globalZ) override;

private:
    Color3B color_;
    uint8_t overlayOpacity_ = 0;
};

} // namespace engine
