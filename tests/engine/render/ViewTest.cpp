#include "engine/render/View.h"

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
        Vec2 design = view.windowToDesign(c.pixel);
        EXPECT_TRUE(design.fuzzyEquals(c.design, 1e-3f))
            << c.frameW << "x" << c.frameH << " -> " << design.x << "," << design.y;
        EXPECT_TRUE(view.designToWindow(design).fuzzyEquals(c.pixel, 1e-3f));
    }
}

// SHOW_ALL keeps the 16:9 area whole and centred: bars above and below on a taller output,
// beside it on a wider one; a pixel on a bar maps outside the design area, and back.
TEST(View, ShowAllKeepsTheDesignAreaWholeBetweenBarsAndMapsBack) {
    struct Case {
        float frameW, frameH;
        Vec2 pixel, design;
        float offsetX, offsetY, scale;
    };
    const Case cases[] = {
        {1920, 1080, {0, 0}, {0, 1080}, 0, 0, 1},              // same shape: no bars
        {1024, 768, {0, 96}, {0, 1080}, 0, 96, 1024.f / 1920}, // 4:3: 96 pixels above and below
        {1024, 768, {512, 384}, {960, 540}, 0, 96, 1024.f / 1920},
        {1024, 768, {0, 0}, {0, 1080 + 180}, 0, 96, 1024.f / 1920}, // top bar: above the area
        {2520, 1080, {300, 0}, {0, 1080}, 300, 0, 1},               // 21:9: 300 pixels each side
        {2520, 1080, {2219, 1079}, {1919, 1}, 300, 0, 1},
        {2520, 1080, {10, 540}, {-290, 540}, 300, 0, 1},          // left bar: left of the area
        {1001, 1000, {0, 218}, {0, 1080}, 0, 218, 1001.f / 1920}, // offsets in whole pixels
    };
    for (const Case& c : cases) {
        View view;
        view.setDesignResolutionSize(1920, 1080, View::Policy::SHOW_ALL);
        view.setFrameSize(c.frameW, c.frameH);
        const ViewFit fit = view.fit();
        EXPECT_FLOAT_EQ(fit.offsetX, c.offsetX) << c.frameW << "x" << c.frameH;
        EXPECT_FLOAT_EQ(fit.offsetY, c.offsetY) << c.frameW << "x" << c.frameH;
        EXPECT_FLOAT_EQ(fit.scaleX, c.scale);
        EXPECT_FLOAT_EQ(fit.scaleY, c.scale);
        Vec2 design = view.windowToDesign(c.pixel);
        EXPECT_TRUE(design.fuzzyEquals(c.design, 1e-2f))
            << c.frameW << "x" << c.frameH << " -> " << design.x << "," << design.y;
        EXPECT_TRUE(view.designToWindow(design).fuzzyEquals(c.pixel, 1e-2f));
    }
}

TEST(View, AnEmptySizeLeavesTheFitAtIdentity) {
    for (FitPolicy policy : {FitPolicy::EXACT_FIT, FitPolicy::SHOW_ALL}) {
        const ViewFit fit = ViewFit::of({1920, 1080}, {0, 0}, policy);
        EXPECT_EQ(fit.scaleX, 1);
        EXPECT_EQ(fit.offsetX, 0);
        EXPECT_EQ(ViewFit::of({0, 1080}, {800, 600}, policy).scaleY, 1);
    }
}
