/*
 * Draws quads into an offscreen software renderer, reads the frame back and checks chosen pixels
 * and the renderer's counters. Most tests follow one path: build a small picture, turn it into a
 * texture, place it with rectangleQuad(), call draw(), then compare pixels with packed colours.
 * The renderer can draw a quad as a texture copy or as triangles, so many tests repeat a scene
 * with either preference and expect the same picture. Positions are in design points with y up,
 * while probes are in output pixels with y down, so the expected numbers depend on the sizes set
 * in the fixture.
 */
#include "engine/render/SdlRenderer.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

using namespace engine;

namespace {

constexpr Color4B kBackground{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kYellow{255, 255, 0, 255};
// As a quad's colour, white at full alpha leaves the texture's own colours unchanged, because the
// two are multiplied.
constexpr Color4B kWhite{255, 255, 255, 255};

// Uses the layout of Image::pixelRGBA, red in the high byte and alpha in the low one, so the
// results compare directly: kYellow gives 0xFFFF00FF.
uint32_t packed(const Color4B& c) {
    return (uint32_t(c.r) << 24) | (uint32_t(c.g) << 16) | (uint32_t(c.b) << 8) | c.a;
}

// Compares the four channels separately, alpha included, and the tolerance itself still passes:
// 0xFF0000FF and 0xFE0000FF are near at 1 but not at 0. Comparing whole words would let a small
// change in red outweigh everything below it.
bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        // The channels become int before the subtraction, since an unsigned difference would wrap
        // around when b is the larger.
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) {
            return false;
        }
    }
    return true;
}

Image solidImage(int width, int height, const Color4B& color) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(), {color.r, color.g, color.b, color.a});
    }
    Image image;
    image.assign(width, height, std::move(rgba));
    return image;
}

// Top-left red, top-right green, bottom-left blue, bottom-right yellow (rows top to bottom):
// any wrong rotation or mirror shows as a wrong colour in some corner.
Image quadrantImage(int side) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // With an even side the four quadrants are equal; for 32, columns 0 to 15 are left and
            // 16 to 31 right.
            bool right = x >= side / 2;
            bool bottom = y >= side / 2;
            const Color4B& c = bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    Image image;
    image.assign(side, side, std::move(rgba));
    return image;
}

// A rectangle described the way a test thinks of it; rectangleQuad() turns it into corners. Design
// points have y up.
struct RectSpec {
    Vec2 centre;   // design points
    Size size;     // design points
    float degrees; // clockwise
    bool mirrorX;  // texture shown left-right reversed
    Color4B color;
};

// Builds the corners in the order bottom-left, bottom-right, top-left, top-right. Tests that alter
// single corners rely on this order: 1 and 3 are the right side, 2 and 3 the top. A null texture
// gives an untextured quad.
Quad rectangleQuad(Texture2D* texture, const RectSpec& spec) {
    const float radians = spec.degrees * std::numbers::pi_v<float> / 180;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float hw = spec.size.width / 2;
    const float hh = spec.size.height / 2;
    const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
    const float us[4] = {0, 1, 0, 1};
    // Pictures store their top row first, so v is 1 at the bottom corners and 0 at the top ones.
    const float vs[4] = {1, 1, 0, 0};
    Quad quad;
    quad.texture = texture;
    for (int k = 0; k < 4; ++k) {
        // Clockwise on screen is clockwise with y up too: (x, y) -> (x c + y s, -x s + y c).
        quad.corners[k].position =
            spec.centre + Vec2(local[k].x * c + local[k].y * s, -local[k].x * s + local[k].y * c);
        // Mirroring exchanges the texture's left and right but leaves the corners alone, so it
        // takes effect in the picture's own frame, before the rotation.
        quad.corners[k].u = spec.mirrorX ? 1 - us[k] : us[k];
        quad.corners[k].v = vs[k];
        quad.corners[k].color = spec.color;
    }
    return quad;
}

// Pixels of one picture that no pixel of the other matches within one pixel's distance.
int mismatchesBeyondOnePixel(const Image& a, const Image& b, int tolerance) {
    // The count works in one direction. A thin stray line found only in b can go unnoticed,
    // because the pixels of a beneath it still find their match beside the line; callers therefore
    // compare both ways round.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            uint32_t wanted = a.pixelRGBA(x, y);
            if (near(wanted, b.pixelRGBA(x, y), tolerance)) {
                continue;
            }
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy) {
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    int nx = x + dx;
                    int ny = y + dy;
                    // Neighbours outside b are skipped, because pixelRGBA gives 0 there and that
                    // could pass for a match.
                    matched = nx >= 0 && ny >= 0 && nx < b.width() && ny < b.height() &&
                              near(wanted, b.pixelRGBA(nx, ny), tolerance);
                }
            }
            count += matched ? 0 : 1;
        }
    }
    return count;
}

// Owns the renderer and the textures of one test. After draw(), the counters in stats() and
// copiedQuads() can be read for the frame just drawn.
class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer_ = SdlRenderer::createOffscreen(960, 540);
        ASSERT_TRUE(renderer_);
        // The design area is exactly twice the output, so design (x, y) lands on pixel (x / 2, 540
        // - y / 2): the centre (960, 540) becomes (480, 270).
        renderer_->setDesignSize({1920, 1080});
    }
    void TearDown() override {
        // The textures were created with a pointer to the renderer, so the references held here
        // and those left in the pool are dropped while renderer_ still exists.
        textures_.clear();
        AutoreleasePool::current().drain();
    }

    Texture2D* texture(const Image& image) {
        void* handle = renderer_->createTexture(image);
        EXPECT_NE(handle, nullptr);
        Texture2D* made = Texture2D::create(renderer_.get(), handle, image.width(), image.height());
        // The reference kept here lets tests and their quads use the raw pointer until TearDown().
        textures_.emplace_back(made);
        return made;
    }

    // Renders one complete frame and returns its pixels. The path preference is set before the
    // frame begins and the pixels are read after it has ended. copyPath is a preference: a quad
    // that cannot be copied is still drawn as triangles.
    Image draw(const std::vector<Quad>& quads, bool copyPath, Color4B clear = kBackground) {
        renderer_->setPreferCopyPath(copyPath);
        renderer_->beginFrame(clear);
        renderer_->drawQuads(quads.data(), quads.size());
        renderer_->endFrame();
        Image frame;
        EXPECT_TRUE(renderer_->readPixels(frame));
        return frame;
    }

    std::unique_ptr<SdlRenderer> renderer_; // declared first: outlives the textures
    std::vector<RefPtr<Texture2D>> textures_;
};

} // namespace

TEST_F(SdlRendererTest, OffscreenIsTheSoftwareRendererAtTheAskedSize) {
    EXPECT_TRUE(renderer_->isSoftware());
    EXPECT_EQ(renderer_->name(), "software");
    EXPECT_EQ(renderer_->getOutputSize(), Size(960, 540));
    // A frame without quads shows the clear colour alone; it differs from the black used
    // elsewhere, so a buffer left at zero would not pass.
    Image frame = draw({}, true, {10, 20, 30, 255});
    EXPECT_EQ(frame.width(), 960);
    EXPECT_EQ(frame.height(), 540);
    EXPECT_EQ(frame.pixelRGBA(480, 270), packed({10, 20, 30, 255})) << "cleared to the colour";
}

TEST_F(SdlRendererTest, RefusesOffscreenSizesItCannotMake) {
    // Zero, negative and excessive sizes must all give null, which SetUp() relies on to detect a
    // failure.
    for (auto [w, h] : {std::pair{0, 540}, {960, -1}, {100000, 10}}) {
        EXPECT_EQ(SdlRenderer::createOffscreen(w, h), nullptr) << w << "x" << h;
    }
}

TEST_F(SdlRendererTest, ExactFitMapsDesignPointsYUpOntoPixelsYDown) {
    Texture2D* red = texture(solidImage(4, 4, kRed));
    // Design (0,0)-(192,108) is the bottom-left tenth; (1728,972)-(1920,1080) the top-right.
    const RectSpec bottomLeft{{96, 54}, {192, 108}, 0, false, kWhite};
    const RectSpec topRight{{1824, 1026}, {192, 108}, 0, false, kWhite};
    struct Probe {
        int x, y;
        bool inside;
    };
    // 192 x 108 design points are 96 x 54 pixels. The lower rectangle fills columns 0 to 95 and
    // rows 486 to 539, the upper one columns 864 to 959 and rows 0 to 53. Probes on both sides of
    // the edges catch a shift of a single pixel.
    const Probe probes[] = {
        {0, 539, true},   {95, 486, true}, {95, 539, true},  {0, 486, true},
        {96, 539, false}, {0, 485, false}, {96, 485, false}, {480, 270, false},
        {864, 0, true},   {959, 53, true}, {863, 0, false},  {959, 54, false},
    };
    // Each way a rectangle can be drawn: copied, as triangles (a corner colour off by one
    // keeps it off the copy path), and untextured.
    struct Variant {
        const char* name;
        Texture2D* texture;
        bool copyPath;
        bool gradient;
    };
    const Variant variants[] = {{"copy", red, true, false},
                                {"triangles", red, false, true},
                                {"untextured", nullptr, false, false},
                                {"untextured gradient", nullptr, false, true}};
    for (const Variant& v : variants) {
        std::vector<Quad> quads{rectangleQuad(v.texture, bottomLeft),
                                rectangleQuad(v.texture, topRight)};
        for (Quad& quad : quads) {
            if (!v.texture) {
                for (Vertex& corner : quad.corners) {
                    // Without a texture to supply the red, the corners must carry it themselves.
                    corner.color = kRed;
                }
            }
            if (v.gradient) {
                // On a textured quad this lowers green from 255 to 1, which the red texture's zero
                // green hides. On an untextured one it raises green from 0 to 1, within the
                // tolerance of the probes.
                quad.corners[0].color.g = 1;
            }
        }
        Image frame = draw(quads, v.copyPath);
        EXPECT_EQ(renderer_->copiedQuads(), v.copyPath ? 2 : 0) << v.name;
        for (const Probe& p : probes) {
            EXPECT_TRUE(near(frame.pixelRGBA(p.x, p.y), packed(p.inside ? kRed : kBackground), 1))
                << "pixel " << p.x << "," << p.y << " (" << v.name << ")";
        }
    }
}

TEST_F(SdlRendererTest, ShowsTheTextureUprightRotatedClockwiseAndMirrored) {
    Texture2D* quadrants = texture(quadrantImage(32));
    // 256 design points square at the centre: 128 pixels at (480, 270); probes 32 px from it.
    struct Case {
        float degrees;
        bool mirrorX;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    };
    // A quarter turn clockwise brings the picture's bottom-left blue to the top left. In the last
    // case the mirror comes first: it puts yellow at the bottom left, and the turn then lifts it
    // to the top left.
    const Case cases[] = {
        {0, false, kRed, kGreen, kBlue, kYellow},   {90, false, kBlue, kRed, kYellow, kGreen},
        {180, false, kYellow, kBlue, kGreen, kRed}, {-90, false, kGreen, kYellow, kRed, kBlue},
        {0, true, kGreen, kRed, kYellow, kBlue},    {90, true, kYellow, kGreen, kBlue, kRed},
    };
    for (const Case& c : cases) {
        Quad quad =
            rectangleQuad(quadrants, {{960, 540}, {256, 256}, c.degrees, c.mirrorX, kWhite});
        for (bool copyPath : {true, false}) {
            Image frame = draw({quad}, copyPath);
            std::string label = std::to_string(c.degrees) + (c.mirrorX ? " mirrored" : "") +
                                (copyPath ? " (copy path)" : " (triangles)");
            // The square reaches 64 pixels from its centre, so probes 32 pixels out fall in the
            // middle of each quadrant, where edge rounding cannot matter and exact equality can be
            // asked.
            EXPECT_EQ(frame.pixelRGBA(448, 238), packed(c.topLeft)) << label;
            EXPECT_EQ(frame.pixelRGBA(512, 238), packed(c.topRight)) << label;
            EXPECT_EQ(frame.pixelRGBA(448, 302), packed(c.bottomLeft)) << label;
            EXPECT_EQ(frame.pixelRGBA(512, 302), packed(c.bottomRight)) << label;
        }
    }
}

TEST_F(SdlRendererTest, CopyAndTrianglePathsGiveTheSamePictureToWithinAPixel) {
    Texture2D* quadrants = texture(quadrantImage(32));
    // Each spec is drawn by both paths. The angles include right angles, where edges follow the
    // pixel grid, and slanted ones, where rounding shows.
    const RectSpec cases[] = {
        {{960, 540}, {256, 256}, 0, false, kWhite},
        {{301, 207}, {300, 120}, 30, false, kWhite},
        {{1500, 800}, {180, 400}, 45, false, {255, 255, 255, 128}}, // half transparent
        {{960, 540}, {256, 128}, 90, false, {255, 128, 64, 255}},   // tinted
        {{700, 300}, {222, 150}, -63, true, kWhite},
        {{1200, 400}, {256, 256}, 180, true, kWhite},
        {{100, 1000}, {400, 300}, 10, false, kWhite}, // partly off screen
        {{600, 600}, {64, 64}, 12, false, kWhite},    // small
    };
    const uint32_t clear = packed({40, 40, 40, 255});
    for (const RectSpec& spec : cases) {
        Quad quad = rectangleQuad(quadrants, spec);
        Image copied = draw({quad}, true, {40, 40, 40, 255});
        EXPECT_EQ(renderer_->copiedQuads(), 1) << spec.degrees << " degrees: not a copy";
        Image triangles = draw({quad}, false, {40, 40, 40, 255});
        // Rectangles at 0 or 180 degrees may be copied whatever the preference says, so the
        // triangle count is checked for the other angles only.
        if (std::fmod(spec.degrees, 180.0f) != 0) {
            EXPECT_EQ(renderer_->copiedQuads(), 0) << spec.degrees << " degrees";
        }
        // Counts the pixels the quad changed. The minimum of 500 keeps two empty frames from
        // passing as equal, and the area also sets the allowance below: the 256-point square
        // covers 128 x 128 = 16384 pixels, so 16 may differ.
        int area = 0;
        for (int y = 0; y < copied.height(); ++y) {
            for (int x = 0; x < copied.width(); ++x) {
                area += copied.pixelRGBA(x, y) != clear ? 1 : 0;
            }
        }
        ASSERT_GT(area, 500) << spec.degrees << " degrees";
        // SDL places a rotated copy to within about half a pixel, so at an edge that falls
        // between pixels the two may round apart; only a sliver may differ by more than one.
        EXPECT_LE(mismatchesBeyondOnePixel(copied, triangles, 4), area / 1000)
            << spec.degrees << " degrees";
        // The reverse comparison finds slivers that the triangles drew and the copy did not.
        EXPECT_LE(mismatchesBeyondOnePixel(triangles, copied, 4), area / 1000)
            << spec.degrees << " degrees";
    }
}

// A copy needs a true rectangle, one colour and whole texels. Each quad here breaks one of these
// conditions, and must fall back to triangles although the copy path is preferred.
TEST_F(SdlRendererTest, SkewedGradientAndSubTexelQuadsAlwaysUseTriangles) {
    Texture2D* quadrants = texture(quadrantImage(32));
    Quad skewed = rectangleQuad(quadrants, {{960, 540}, {200, 200}, 0, false, kWhite});
    skewed.corners[2].position.x += 50; // top edge shifted: a parallelogram
    skewed.corners[3].position.x += 50;
    Quad gradient = rectangleQuad(quadrants, {{960, 540}, {200, 200}, 0, false, kWhite});
    gradient.corners[0].color = kRed;
    Quad subTexel = rectangleQuad(quadrants, {{960, 540}, {200, 200}, 0, false, kWhite});
    subTexel.corners[1].u = subTexel.corners[3].u = 0.51f; // 16.3 texels: not a whole pixel
    Quad trapezoid = rectangleQuad(quadrants, {{960, 540}, {200, 200}, 0, false, kWhite});
    // Moving a single top corner leaves the upper and lower edges with different lengths, so this
    // shape is not even a parallelogram.
    trapezoid.corners[3].position.x += 40;

    for (const Quad& quad : {skewed, gradient, subTexel, trapezoid}) {
        Image frame = draw({quad}, true);
        EXPECT_EQ(renderer_->copiedQuads(), 0);
        EXPECT_NE(frame.pixelRGBA(480, 270), packed(kBackground)) << "still drawn";
    }
}

TEST_F(SdlRendererTest, FillsUntexturedQuadsWithTheirVertexColours) {
    // 400 x 200 design points around the centre cover columns 380 to 579 and rows 220 to 319.
    Quad solid = rectangleQuad(nullptr, {{960, 540}, {400, 200}, 0, false, kGreen});
    Quad rotated = rectangleQuad(nullptr, {{400, 300}, {200, 200}, 45, false, kBlue});
    Image frame = draw({solid, rotated}, true);
    EXPECT_EQ(renderer_->copiedQuads(), 0);
    EXPECT_EQ(frame.pixelRGBA(480, 270), packed(kGreen));
    EXPECT_EQ(frame.pixelRGBA(379, 270), packed(kBackground)) << "left of the green quad";
    // The blue diamond at pixel (200, 390): its points reach 70 px out along the axes, and
    // its bounding box's corners stay empty.
    EXPECT_EQ(frame.pixelRGBA(200, 390), packed(kBlue));
    // The half diagonal is 50 * 1.414 = 70.7 pixels. A point 65 along an axis is inside it, while
    // (45, 45) has an axis sum of 90 and is outside.
    EXPECT_EQ(frame.pixelRGBA(200 + 65, 390), packed(kBlue));
    EXPECT_EQ(frame.pixelRGBA(200 + 45, 390 - 45), packed(kBackground));

    Quad gradient = rectangleQuad(nullptr, {{960, 540}, {1920, 1080}, 0, false, kRed});
    gradient.corners[1].color = gradient.corners[3].color = kBlue; // red left, blue right
    frame = draw({gradient}, true);
    // Column 5 lies about 0.6 percent of the way across, so red should be near 253; the limits of
    // 240 and 15 leave room for rounding.
    uint32_t left = frame.pixelRGBA(5, 270);
    uint32_t right = frame.pixelRGBA(954, 270);
    EXPECT_GT(left >> 24, 240u);
    EXPECT_LT((left >> 8) & 0xFF, 15u);
    EXPECT_LT(right >> 24, 15u);
    EXPECT_GT((right >> 8) & 0xFF, 240u);
}

TEST_F(SdlRendererTest, BlendsStraightAlphaAndAddsAdditiveQuadsOnBothPaths) {
    Texture2D* white = texture(solidImage(8, 8, kWhite));
    const Color4B clear{100, 0, 0, 255};
    struct Case {
        Color4B color;
        BlendMode blend;
        Color4B expected;
    };
    // Alpha 128 is about 0.502. ALPHA mixes, so red falls from 100 to 50 and blue rises to 128.
    // ADDITIVE scales the source by its alpha and keeps the whole background: 200 * 0.502 + 100
    // gives red 200, and the other two channels reach 100.
    const Case cases[] = {
        {{0, 0, 255, 128}, BlendMode::ALPHA, {50, 0, 128, 255}},
        {{100, 50, 0, 255}, BlendMode::ADDITIVE, {200, 50, 0, 255}},
        {{200, 200, 200, 128}, BlendMode::ADDITIVE, {200, 100, 100, 255}}, // saturates red
    };
    for (const Case& c : cases) {
        Quad quad = rectangleQuad(white, {{960, 540}, {400, 400}, 0, false, c.color});
        quad.blend = c.blend;
        for (bool copyPath : {true, false}) {
            Image frame = draw({quad}, copyPath, clear);
            uint32_t pixel = frame.pixelRGBA(480, 270);
            // Alpha is not compared: the destination's alpha bookkeeping differs by mode.
            EXPECT_TRUE(near(pixel | 0xFF, packed(c.expected) | 0xFF, 3))
                << std::hex << pixel << (copyPath ? " (copy path)" : " (triangles)");
        }
    }
}

TEST_F(SdlRendererTest, BatchesConsecutiveQuadsThatShareTextureAndBlendMode) {
    Texture2D* a = texture(solidImage(4, 4, kRed));
    Texture2D* b = texture(solidImage(4, 4, kBlue));
    // Quads stand 150 points apart and their turned width is about 116, so they do not overlap;
    // the last is centred at 1450, so all ten are on screen and none is skipped.
    auto quadAt = [](Texture2D* t, int i, BlendMode blend) {
        // Turned a little: unrotated rectangles are always copies on this renderer.
        Quad q = rectangleQuad(t, {{100.0f + i * 150, 500}, {100, 100}, 10, false, kWhite});
        q.blend = blend;
        return q;
    };
    struct Case {
        const char* name;
        std::vector<Quad> quads;
        long drawCalls;
    };
    std::vector<Quad> same, alternating, blendChange, untextured, runs;
    // A change of texture or of blend mode ends a batch. In runs, quads 0 to 3 use a, 4 to 6 use b
    // and 7 to 9 have no texture, which makes three batches.
    for (int i = 0; i < 10; ++i) {
        same.push_back(quadAt(a, i, BlendMode::ALPHA));
        alternating.push_back(quadAt(i % 2 ? a : b, i, BlendMode::ALPHA));
        blendChange.push_back(quadAt(a, i, i % 2 ? BlendMode::ADDITIVE : BlendMode::ALPHA));
        untextured.push_back(quadAt(nullptr, i, BlendMode::ALPHA));
        runs.push_back(quadAt(i < 4 ? a : i < 7 ? b : nullptr, i, BlendMode::ALPHA));
    }
    const Case cases[] = {
        {"one texture", same, 1},
        {"alternating textures", alternating, 10},
        {"alternating blend modes", blendChange, 10},
        {"untextured", untextured, 1},
        {"three runs", runs, 3},
    };
    for (const Case& c : cases) {
        // frames keeps growing over the renderer's life, so it is compared with its earlier value,
        // whereas drawCalls and quads describe the latest frame.
        long framesBefore = renderer_->stats().frames;
        // Triangles are asked for because copied quads are drawn one by one and would hide the
        // batching.
        draw(c.quads, false);
        EXPECT_EQ(renderer_->stats().drawCalls, c.drawCalls) << c.name;
        EXPECT_EQ(renderer_->stats().quads, 10) << c.name;
        EXPECT_EQ(renderer_->stats().frames, framesBefore + 1) << c.name;
    }

    // The copy path draws each rectangle alone but keeps the drawing order.
    Image frame = draw({quadAt(a, 0, BlendMode::ALPHA),
                        rectangleQuad(b, {{100, 500}, {50, 50}, 0, false, kWhite})},
                       true);
    EXPECT_EQ(renderer_->stats().drawCalls, 2);
    // Both quads are centred on design (100, 500), which is pixel (50, 290), so their order alone
    // decides the colour there.
    EXPECT_EQ(frame.pixelRGBA(50, 540 - 250), packed(kBlue)) << "the later quad is on top";
}

TEST_F(SdlRendererTest, SkipsQuadsThatWouldChangeNoPixel) {
    Texture2D* red = texture(solidImage(4, 4, kRed));
    // Turned by 30 degrees, the first reaches 150 * (0.866 + 0.5) = 205 points from its centre and
    // ends at x = -95. The second starts at y = 1150, above the top at 1080. The last two are on
    // screen but have zero alpha.
    std::vector<Quad> quads{
        rectangleQuad(red, {{-300, 540}, {300, 300}, 30, false, kWhite}), // left of the screen
        rectangleQuad(red, {{960, 1300}, {300, 300}, 0, false, kWhite}),  // above it
        rectangleQuad(nullptr, {{960, 540}, {300, 300}, 0, false, {0, 0, 0, 0}}), // clear
        rectangleQuad(red, {{960, 540}, {300, 300}, 45, false, {255, 255, 255, 0}}),
    };
    for (bool copyPath : {true, false}) {
        Image frame = draw(quads, copyPath);
        EXPECT_EQ(renderer_->stats().drawCalls, 0);
        EXPECT_EQ(renderer_->stats().quads, 4) << "still counted as submitted";
        EXPECT_EQ(frame.pixelRGBA(480, 270), packed(kBackground));
    }
    // Touching the screen by a few points is enough to be drawn.
    draw({rectangleQuad(red, {{-140, 540}, {300, 300}, 0, false, kWhite})}, true);
    // The right edge is at -140 + 150 = 10 design points, so a strip 5 pixels wide is visible.
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
}

TEST_F(SdlRendererTest, MakesTexturesOnlyFromNonEmptyPictures) {
    void* handle = renderer_->createTexture(solidImage(2, 2, kRed));
    ASSERT_NE(handle, nullptr);
    // This handle was not wrapped by texture(), so the test must release it itself.
    renderer_->destroyTexture(handle);
    EXPECT_EQ(renderer_->createTexture(Image()), nullptr) << "an empty picture has no texture";
    renderer_->destroyTexture(nullptr); // harmless
}

TEST_F(SdlRendererTest, OnlyFullyOpaquePicturesAtFullOpacitySkipBlending) {
    // A picture with one clear pixel, and a fully opaque one, over a blue background.
    Image holed = solidImage(4, 4, kRed);
    std::vector<uint8_t> pixels = holed.pixels();
    // Byte 3 is the alpha of the first pixel; its red stays, so drawing this picture without
    // blending would show red where the background belongs.
    pixels[3] = 0; // the top-left pixel is transparent
    holed.assign(4, 4, pixels);
    Texture2D* opaque = texture(solidImage(4, 4, kRed));
    Texture2D* withHole = texture(holed);
    const Color4B blue{0, 0, 255, 255};
    struct Case {
        const char* name;
        Texture2D* texture;
        Color4B tint;
        float degrees;
        uint32_t centre; // the pixel in the middle of the quad
    };
    // At half opacity the red over blue should come out as 128 and 127. Skipping the blend because
    // the picture itself is opaque would leave pure red.
    const Case cases[] = {
        {"opaque, full opacity", opaque, kWhite, 0, packed(kRed)},
        {"opaque, turned", opaque, kWhite, 30, packed(kRed)},
        {"opaque, half opacity blends",
         opaque,
         {255, 255, 255, 128},
         0,
         packed({128, 0, 127, 255})},
    };
    for (const Case& c : cases) {
        for (bool copyPath : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (copyPath ? " / copy" : " / triangles"));
            Image frame =
                draw({rectangleQuad(c.texture, {{960, 540}, {400, 400}, c.degrees, false, c.tint})},
                     copyPath, blue);
            EXPECT_TRUE(near(frame.pixelRGBA(480, 270), c.centre, 2))
                << std::hex << frame.pixelRGBA(480, 270);
        }
    }
    // The clear pixel of the holed picture still shows the background through it.
    for (bool copyPath : {true, false}) {
        // The quad covers 200 x 200 pixels from (380, 170), so each of the 4 x 4 texels is 50
        // pixels wide.
        Image frame = draw({rectangleQuad(withHole, {{960, 540}, {400, 400}, 0, false, kWhite})},
                           copyPath, blue);
        // Design x 760..860, y 640..740 is the top-left texel: pixels (380..430, 170..220).
        EXPECT_TRUE(near(frame.pixelRGBA(395, 185), packed(blue), 2))
            << (copyPath ? "copy" : "triangles") << std::hex << " " << frame.pixelRGBA(395, 185);
        // This probe is near the texel's far corner: smoothing between texels would mix in red
        // from the neighbours.
        EXPECT_TRUE(near(frame.pixelRGBA(425, 215), packed(blue), 2)) << "same texel";
        EXPECT_TRUE(near(frame.pixelRGBA(440, 185), packed(kRed), 2)) << "the texel beside it";
        EXPECT_TRUE(near(frame.pixelRGBA(480, 270), packed(kRed), 2));
    }
}

// A 4:3 output with SHOW_ALL: the design area is drawn whole, centred, at one scale; the bars
// stay black though the frame's clear colour is not, and a picture reaching past the design
// area (scenery wider than the screen) leaves no mark on them.
TEST(SdlRendererFitTest, ShowAllDrawsBetweenBlackBarsAndNothingOnThem) {
    // Makes its own renderer because the fixture's output has the same 16:9 shape as the design
    // area and would show no bars.
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::createOffscreen(640, 480);
    ASSERT_TRUE(renderer);
    renderer->setDesignSize({1920, 1080});
    renderer->setFitPolicy(FitPolicy::SHOW_ALL);
    // 640 / 1920 = 1/3: the area is 640 x 360, 60 pixels down.
    struct Probe {
        int x, y;
        Color4B color;
    };
    const Color4B black{0, 0, 0, 255};
    const Color4B clear{40, 60, 80, 255};
    // The area covers rows 60 to 419, and the probes at 59, 60, 419 and 420 pin both of its edges.
    // Below the rectangle the frame's clear colour must show.
    const Probe probes[] = {
        {320, 30, black}, {320, 59, black}, {320, 420, black}, {0, 479, black},
        {320, 60, kRed},  {5, 400, clear},  {639, 419, clear}, // the clear colour inside the area
        {150, 210, kRed}, {639, 240, kRed},                    // the wide rectangle
    };
    for (bool copyPath : {true, false}) {
        renderer->setPreferCopyPath(copyPath);
        // Untextured, from design x 300 to 2400 (past the right edge), y 400 to 800 and then the
        // same reaching 400 points above the top.
        Quad wide;
        // Corners in the order of rectangleQuad(). At one third scale x = 300 falls on column 100
        // and x = 2400 on 800, beyond the output's 640. y = 1480 would fall at row 60 - 133 = -73,
        // so without clipping the rectangle would paint over the upper bar.
        const Vec2 corners[4] = {{300, 400}, {2400, 400}, {300, 1480}, {2400, 1480}};
        for (int k = 0; k < 4; ++k) {
            wide.corners[k].position = corners[k];
            wide.corners[k].color = kRed;
        }
        renderer->beginFrame(clear);
        renderer->drawQuads(&wide, 1);
        renderer->endFrame();
        Image frame;
        ASSERT_TRUE(renderer->readPixels(frame));
        ASSERT_EQ(frame.width(), 640);
        for (const Probe& p : probes) {
            EXPECT_TRUE(near(frame.pixelRGBA(p.x, p.y), packed(p.color), 1))
                << "pixel " << p.x << "," << p.y << (copyPath ? " (copy path)" : "");
        }
    }
}
