/*
 * Moves the in-scene down from one content height above its final place, while the out-scene stays
 * still and is drawn first, beneath it.
 */
#include "engine/scene/TransitionSlideInT.h"

namespace engine {

TransitionSlideInT* TransitionSlideInT::create(float seconds, Scene* scene) {
    auto* transition = new TransitionSlideInT();
    if (transition->initWithDuration(seconds, scene)) {
        return autoreleased(transition);
    }
    delete transition;
    return nullptr;
}

void TransitionSlideInT::onProgress(float progress) {
    // Eased out: fast at first, settling at the end.
    float eased = 1 - (1 - progress) * (1 - progress);
    // At progress 0.5 eased is 0.75, so a quarter of the height remains; at 1 the offset is 0.
    inScene_->setPosition(0, getContentSize().height * (1 - eased));
}

void TransitionSlideInT::drawScenes(RenderQueue& queue, const AffineTransform& transform,
                                    float globalZ) {
    if (outScene_) {
        outScene_->visit(queue, transform, globalZ);
    }
    inScene_->visit(queue, transform, globalZ);
}

} // namespace engine
