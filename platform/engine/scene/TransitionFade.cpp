/*
 * Hides the switch between two scenes behind one coloured quad: onProgress() turns progress into
 * the quad's opacity, and drawScenes() visits one of the scenes, then queues the quad with that
 * opacity.
 */
#include "engine/scene/TransitionFade.h"

#include "engine/render/RenderQueue.h"

namespace engine {

TransitionFade* TransitionFade::create(float seconds, Scene* scene, const Color3B& color) {
    auto* transition = new TransitionFade();
    transition->color_ = color;
    if (transition->initWithDuration(seconds, scene)) {
        return autoreleased(transition);
    }
    delete transition;
    return nullptr;
}

void TransitionFade::onProgress(float progress) {
    // Rises to 1 at the midpoint and falls back: progress 0.25 gives 0.5, stored as 128, and 0.5
    // gives 255, so drawScenes() swaps the scenes while the colour is opaque.
    float cover = progress < 0.5f ? progress * 2 : (1 - progress) * 2;
    overlayOpacity_ = static_cast<uint8_t>(cover * 255 + 0.5f);
}

void TransitionFade::drawScenes(RenderQueue& queue, const AffineTransform& transform,
                                float globalZ) {
    Scene* shown = progress() < 0.5f ? outScene_.get() : inScene_.get();
    if (shown) {
        shown->visit(queue, transform, globalZ);
    }
    // The colour over the whole screen, above every global z the scenes use.
    Quad quad;
    const Size& size = getContentSize();
    Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    for (int i = 0; i < 4; ++i) {
        quad.corners[i].position = transform.apply(corners[i]);
        quad.corners[i].color = {color_.r, color_.g, color_.b, overlayOpacity_};
    }
    queue.add(quad, 1e8f);
}

} // namespace engine
