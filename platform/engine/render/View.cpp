/*
 * Converts between window pixels and design points through a fit worked out anew on each call, so
 * a changed size or policy counts at once.
 */
#include "engine/render/View.h"

namespace engine {

void View::setDesignResolutionSize(float width, float height, Policy policy) {
    if (width > 0 && height > 0) {
        design_ = {width, height};
    }
    // Taken even when an empty size above was refused.
    policy_ = policy;
}

void View::setFrameSize(float width, float height) {
    if (width > 0 && height > 0) {
        frame_ = {width, height};
    }
}

Vec2 View::windowToDesign(const Vec2& pixel) const {
    return fit().toDesign(pixel, design_.height);
}

Vec2 View::designToWindow(const Vec2& point) const {
    return fit().toOutput(point, design_.height);
}

} // namespace engine
