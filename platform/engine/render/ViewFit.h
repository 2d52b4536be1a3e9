// How the design area is laid onto an output of another shape: stretched to fill it (the
// phone's exact fit), or kept whole at its own aspect ratio, centred, with bars on the sides or
// above and below (letterbox / pillarbox). The view maps input through it and the renderer
// draws through it, so a click lands where its picture is.
#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

enum class FitPolicy { EXACT_FIT, SHOW_ALL };

struct ViewFit {
    float scaleX = 1;
    float scaleY = 1;
    // Output pixels left of and above the design area (the bars' widths).
    float offsetX = 0;
    float offsetY = 0;

    // The fit of design (points) onto output (pixels); identity for an empty size.
    static ViewFit of(const Size& design, const Size& output, FitPolicy policy);

    // Output pixel (y down) to design point (y up), and back.
    Vec2 toDesign(const Vec2& pixel, float designHeight) const {
        return {(pixel.x - offsetX) / scaleX, designHeight - (pixel.y - offsetY) / scaleY};
    }
    Vec2 toOutput(const Vec2& point, float designHeight) const {
        return {point.x * scaleX + offsetX, (designHeight - point.y) * scaleY + offsetY};
    }
};

} // namespace engine
