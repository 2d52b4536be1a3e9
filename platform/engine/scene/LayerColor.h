// A layer filled with one colour (opacity from the colour's alpha), for backdrops and dimming.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // Covers the visible size unless a size is given.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    void draw(RenderQueue& queue, const AffineTransform& worldTransform, float globalZ) override;

protected:
    LayerColor() = default;
};

} // namespace engine
