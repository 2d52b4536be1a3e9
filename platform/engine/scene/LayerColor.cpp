/*
 * Draws one quad without a texture over the node's content size, in its displayed colour and
 * opacity, so cascading from parents tints and fades it like other nodes.
 */
#include "engine/scene/LayerColor.h"

#include "engine/render/RenderQueue.h"
#include "engine/scene/Director.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
    Size size = Director::getInstance()->getVisibleSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    layer->init();
    layer->setContentSize({width, height});
    // The colour's alpha goes to the node's opacity, because the node's own colour has no alpha.
    layer->setColor({color.r, color.g, color.b});
    layer->setOpacity(color.a);
    return autoreleased(layer);
}

void LayerColor::draw(RenderQueue& queue, const AffineTransform& world, float globalZ) {
    Quad quad;
    // Corner order is bottom left, bottom right, top left, top right, as in Label::draw().
    Vec2 local[4] = {{0, 0},
                     {contentSize_.width, 0},
                     {0, contentSize_.height},
                     {contentSize_.width, contentSize_.height}};
    Color4B color{displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_};
    for (int i = 0; i < 4; ++i) {
        quad.corners[i].position = world.apply(local[i]);
        quad.corners[i].color = color;
    }
    queue.add(quad, globalZ);
}

} // namespace engine
