/*
 * Checks the mapping between window pixels, whose y grows downwards, and design points, whose y
 * grows upwards, when each axis is scaled on its own to fill the window.
 */
#include "engine/app/View.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(View, ExactFitStretchesTheDesignAreaBothWaysAndMapsBack) {
    struct Case {
        float frameW, frameH;
        Vec2 pixel, design;
    };
    const Case cases[] = {
        {1920, 1080, {0, 0}, {0, 1080}},       // top-left pixel is the design's top-left
        {1920, 1080, {1920, 1080}, {1920, 0}}, // bottom-right
        {1280, 720, {640, 360}, {960, 540}},   // same aspect, scaled
        {1000, 1000, {500, 250}, {960, 810}},  // square window: stretched, no borders
        {3840, 1080, {3840, 0}, {1920, 1080}}, // ultra-wide: x stretched only
    };
    for (const Case& c : cases) {
        View view;
        view.setDesignResolutionSize(1920, 1080, View::Policy::EXACT_FIT);
        view.setFrameSize(c.frameW, c.frameH);
        // For the square window, x is 500 * 1920 / 1000 = 960 and y is (1 - 250 / 1000) * 1080 =
        // 810.
        Vec2 design = view.windowToDesign(c.pixel);
        EXPECT_TRUE(design.fuzzyEquals(c.design, 1e-3f))
            << c.frameW << "x" << c.frameH << " -> " << design.x << "," << design.y;
        EXPECT_TRUE(view.designToWindow(design).fuzzyEquals(c.pixel, 1e-3f));
    }
}
