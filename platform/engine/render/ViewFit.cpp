/*
 * Computes the scales and bar offsets that lay a design area onto an output, stretched or kept in
 * proportion.
 */
#include "engine/render/ViewFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

ViewFit ViewFit::of(const Size& design, const Size& output, FitPolicy policy) {
    ViewFit fit;
    if (design.width <= 0 || design.height <= 0 || output.width <= 0 || output.height <= 0) {
        return fit;
    }
    fit.scaleX = output.width / design.width;
    fit.scaleY = output.height / design.height;
    if (policy == FitPolicy::SHOW_ALL) {
        // The smaller scale fits both axes: 1920 x 1080 on 1920 x 1200 gives min(1, 1.11) = 1,
        // offsetX 0 and offsetY 60.
        const float scale = std::min(fit.scaleX, fit.scaleY);
        fit.scaleX = scale;
        fit.scaleY = scale;
        // Whole pixels, so the picture's edges stay sharp against the bars.
        fit.offsetX = std::floor((output.width - design.width * scale) / 2);
        fit.offsetY = std::floor((output.height - design.height * scale) / 2);
    }
    return fit;
}

} // namespace engine
