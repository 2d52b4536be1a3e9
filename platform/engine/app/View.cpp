/*
 * Converts points between window pixels and design units from the two stored sizes.
 */
#include "engine/app/View.h"

namespace engine {

void View::setDesignResolutionSize(float width, float height, Policy) {
    // Sizes that are not positive are ignored, which keeps the scales from dividing by zero.
    if (width > 0 && height > 0) {
        design_ = {width, height};
    }
}

void View::setFrameSize(float width, float height) {
    if (width > 0 && height > 0) {
        frame_ = {width, height};
    }
}

Vec2 View::windowToDesign(const Vec2& pixel) const {
    // With a frame of 960 x 540, pixel (480, 135) becomes point (960, 810).
    return {pixel.x / getScaleX(), design_.height - pixel.y / getScaleY()};
}

Vec2 View::designToWindow(const Vec2& point) const {
    return {point.x * getScaleX(), (design_.height - point.y) * getScaleY()};
}

} // namespace engine
