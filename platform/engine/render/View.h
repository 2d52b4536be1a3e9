// Maps the design area (1920 x 1080 points, origin bottom-left, y up) onto the output surface
// (window pixels, origin top-left, y down): with the exact-fit policy stretched on both axes to
// fill the output, no borders, aspect ratio not kept; with SHOW_ALL kept whole and centred
// between bars (render/ViewFit.h), the renderer drawing through the same fit.
#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/render/ViewFit.h"

namespace engine {

class View {
public:
    using Policy = FitPolicy;

    void setDesignResolutionSize(float width, float height, Policy policy);
    const Size& getDesignResolutionSize() const { return design_; }
    void setPolicy(Policy policy) { policy_ = policy; }
    Policy getPolicy() const { return policy_; }
    // The output's size in pixels (the window's drawable, or the offscreen target).
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frame_; }

    // Window pixel (y down) to design point (y up); a pixel on a bar gives a point outside the
    // design area.
    Vec2 windowToDesign(const Vec2& pixel) const;
    // Design point (y up) to window pixel (y down).
    Vec2 designToWindow(const Vec2& point) const;
    float getScaleX() const { return fit().scaleX; }
    float getScaleY() const { return fit().scaleY; }
    ViewFit fit() const { return ViewFit::of(design_, frame_, policy_); }

private:
    Size design_{1920, 1080};
    Size frame_{1920, 1080};
    Policy policy_ = Policy::EXACT_FIT;
};

} // namespace engine
