// Maps the design area (1920 x 1080 points, origin bottom-left, y up) onto the output surface
// (window pixels, origin top-left, y down) with the exact-fit policy: stretched on both axes to
// fill the output, no borders, aspect ratio not kept.
#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

class View {
public:
    enum class Policy { EXACT_FIT };

    void setDesignResolutionSize(float width, float height, Policy policy);
    const Size& getDesignResolutionSize() const { return design_; }
    // The output's size in pixels (the window's drawable, or the offscreen target).
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frame_; }

    // Window pixel (y down) to design point (y up).
    Vec2 windowToDesign(const Vec2& pixel) const;
    // Design point (y up) to window pixel (y down).
    Vec2 designToWindow(const Vec2& point) const;
    float getScaleX() const { return frame_.width / design_.width; }
    float getScaleY() const { return frame_.height / design_.height; }

private:
    Size design_{1920, 1080};
    Size frame_{1920, 1080};
};

} // namespace engine
