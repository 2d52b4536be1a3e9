/*
 * Checks a progress bar at two levels: the quad it queues, and the pixels it leaves on an
 * offscreen frame. The quad tests draw a bar straight into a RenderQueue and compare corners,
 * texture coordinates and colours with worked values or with the bar's own sprite. The action test
 * runs a scene and follows the percentage over time. The pixel tests swap in the SDL renderer,
 * copy the frame just before it is presented, and sample it along the bar. Both levels use one
 * picture of four coloured quarters, stored upright or turned in a sheet, so a colour tells which
 * part of the picture is showing.
 */
#include "engine/scene/ProgressBar.h"

#include "engine/actions/ProgressFromTo.h"
#include "engine/actions/ProgressTo.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessTest.h"

#include <vector>

using namespace engine;

namespace {

// The bar's picture: 200 x 40, its quarters red, green, blue and yellow from the left.
constexpr int W = 200, H = 40;
// Packed as RGBA with red in the top byte, the layout that pixelRGBA results are compared with.
const uint32_t kQuarters[4] = {0xff0000ff, 0x00ff00ff, 0x0000ffff, 0xffff00ff};

Image barPicture() {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Quarters are 50 columns wide: x = 49 still gives index 0, and x = 50 gives index 1.
            uint32_t c = kQuarters[x / (W / 4)];
            pixels.insert(pixels.end(),
                          {uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        }
    }
    Image image;
    image.assign(W, H, pixels);
    return image;
}

// The same picture stored as a sheet would store a rotated frame: turned 90 degrees clockwise
// (H wide, W high) at (10, 20) of a 64 x 256 page.
Image rotatedSheet() {
    Image picture = barPicture();
    // Zero bytes leave the page transparent black outside the frame, so sampling beyond the frame
    // would not show a quarter's colour.
    std::vector<uint8_t> pixels(64 * 256 * 4, 0);
    for (int py = 0; py < H; ++py) {
        for (int px = 0; px < W; ++px) {
            // Clockwise: the picture's left column becomes the stored top row.
            int sx = 10 + (H - 1 - py), sy = 20 + px;
            // The picture's top-left pixel (0, 0) lands at (49, 20) and its bottom-right (199, 39)
            // at (10, 219), so the stored frame fills x 10..49 and y 20..219.
            uint32_t c = picture.pixelRGBA(px, py);
            uint8_t* p = &pixels[(size_t(sy) * 64 + size_t(sx)) * 4];
            p[0] = uint8_t(c >> 24), p[1] = uint8_t(c >> 16), p[2] = uint8_t(c >> 8),
            p[3] = uint8_t(c);
        }
    }
    Image image;
    image.assign(64, 256, pixels);
    return image;
}

// The box is handy for shapes, but it loses flips and turns; the four corners keep the texture
// coordinates needed to see those.
struct Drawn {
    Rect box;
    Vertex corners[4];
};

// What the node draws in its own space; the bar draws at most one quad.
std::vector<Drawn> drawn(Node* node) {
    RenderQueue queue;
    node->draw(queue, AffineTransform::kIdentity, 0);
    std::vector<Drawn> result;
    for (size_t i = 0; i < queue.size(); ++i) {
        const Quad& q = queue.quadAt(i);
        Drawn d;
        // Corner 0 is the bottom left and corner 3 the top right, so their difference is the size.
        d.box =
            Rect(q.corners[0].position, Size(q.corners[3].position.x - q.corners[0].position.x,
                                             q.corners[3].position.y - q.corners[0].position.y));
        std::copy(q.corners, q.corners + 4, d.corners);
        result.push_back(d);
    }
    return result;
}

class ProgressBarTest : public HeadlessTest {
protected:
    Texture2D* texture(const Image& image, const std::string& key) {
        return director()->getTextureCache()->addImage(image, key);
    }
    // The power bar as the rider sets it up: filling from the left, only its width changing.
    ProgressBar* powerBar(Sprite* sprite) {
        // The bar shows the given sprite's picture; the sprite itself is not added to the tree.
        ProgressBar* bar = ProgressBar::create(sprite);
        bar->setType(ProgressBar::Type::BAR);
        bar->setMidpoint({0, 0});
        bar->setBarChangeRate({1, 0});
        return bar;
    }
};

struct ShapeCase {
    const char* label;
    // The midpoint is the place the bar grows from, as a fraction of the picture. The rate says
    // which axes shrink: an axis with rate 0 keeps its full length.
    Vec2 midpoint, rate;
    // Mirrors the growing side: a midpoint at the left then gives the same box as one at the
    // right.
    bool reverse;
    float percentage;
    Rect box; // empty: draws nothing
};

} // namespace

TEST_F(ProgressBarTest, ShowsThePartOfThePictureTheMidpointRateAndPercentageSelect) {
    // The last case traced: half of 200 x 40 on both axes is 100 x 20, and centring it leaves 50
    // at the left and 10 below.
    const ShapeCase cases[] = {
        {"from the left, 0 %", {0, 0}, {1, 0}, false, 0, Rect::kZero},
        {"from the left, 25 %", {0, 0}, {1, 0}, false, 25, Rect(0, 0, 50, 40)},
        {"from the left, 50 %", {0, 0}, {1, 0}, false, 50, Rect(0, 0, 100, 40)},
        {"from the left, 100 %", {0, 0}, {1, 0}, false, 100, Rect(0, 0, 200, 40)},
        {"above 100 is 100", {0, 0}, {1, 0}, false, 150, Rect(0, 0, 200, 40)},
        {"below 0 is 0", {0, 0}, {1, 0}, false, -5, Rect::kZero},
        {"from the right", {1, 0}, {1, 0}, false, 25, Rect(150, 0, 50, 40)},
        {"reversed from the left", {0, 0}, {1, 0}, true, 25, Rect(150, 0, 50, 40)},
        {"from the bottom", {0, 0}, {0, 1}, false, 50, Rect(0, 0, 200, 20)},
        {"from the middle, both axes", {0.5f, 0.5f}, {1, 1}, false, 50, Rect(50, 10, 100, 20)},
    };
    Sprite* sprite = Sprite::createWithTexture(texture(barPicture(), "bar"));
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.label);
        ProgressBar* bar = ProgressBar::create(sprite);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setReverseDirection(c.reverse);
        bar->setPercentage(c.percentage);
        // The content size stays that of the whole picture at any percentage, so layout and
        // anchoring do not shift as the bar fills.
        EXPECT_EQ(bar->getContentSize(), Size(W, H));
        std::vector<Drawn> quads = drawn(bar);
        // A zero width marks the cases where no quad at all may be queued, not even an empty one.
        if (c.box.size.width == 0) {
            EXPECT_TRUE(quads.empty());
            continue;
        }
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].box, c.box);
        // Texture coordinates follow the shown part: u over x, v down from the top row.
        const Vertex& bl = quads[0].corners[0];
        const Vertex& tr = quads[0].corners[3];
        // For 25 % from the right the box spans x 150..200, so u runs from 0.75 to 1. For the
        // lower half, v is 1 at the bottom and 0.5 at the top.
        EXPECT_FLOAT_EQ(bl.u, c.box.getMinX() / W);
        EXPECT_FLOAT_EQ(tr.u, c.box.getMaxX() / W);
        EXPECT_FLOAT_EQ(bl.v, 1 - c.box.getMinY() / H);
        EXPECT_FLOAT_EQ(tr.v, 1 - c.box.getMaxY() / H);
    }
    ProgressBar* bar = ProgressBar::create(sprite);
    bar->setPercentage(250);
    // The clamped value is what gets stored, so reading it back gives 100 and not 250.
    EXPECT_EQ(bar->getPercentage(), 100);
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(bar->getSprite(), sprite);
}

TEST_F(ProgressBarTest, AtFullPercentageDrawsWhatItsSpriteDraws) {
    Texture2D* plain = texture(barPicture(), "bar");
    Texture2D* sheet = texture(rotatedSheet(), "sheet");
    struct SpriteCase {
        const char* label;
        Sprite* sprite;
    };
    Sprite* part = Sprite::createWithTexture(plain);
    part->setTextureRect(Rect(20, 5, 120, 30));
    Sprite* flipped = Sprite::createWithTexture(plain);
    flipped->setFlippedX(true);
    flipped->setFlippedY(true);
    // The rotated frame's rectangle gives the upright size, 200 x 40, although the sheet holds it
    // 40 wide and 200 high. The trimmed frame shows a 100 x 40 picture inside a 240 x 60 content
    // size, so the bar has to follow the sprite's placement too.
    const SpriteCase cases[] = {
        {"whole picture", Sprite::createWithTexture(plain)},
        {"part of a picture", part},
        {"flipped", flipped},
        {"rotated sheet frame",
         Sprite::createWithSpriteFrame(SpriteFrame::create(sheet, Rect(10, 20, W, H), true))},
        {"trimmed frame with an offset",
         Sprite::createWithSpriteFrame(
             SpriteFrame::create(plain, Rect(0, 0, 100, 40), false, {-20, 5}, {240, 60}))},
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.label);
        ProgressBar* bar = ProgressBar::create(c.sprite);
        bar->setPercentage(100);
        EXPECT_EQ(bar->getContentSize(), c.sprite->getContentSize());
        std::vector<Drawn> fromBar = drawn(bar), fromSprite = drawn(c.sprite);
        ASSERT_EQ(fromBar.size(), 1u);
        ASSERT_EQ(fromSprite.size(), 1u);
        // Corners are compared by index because a flipped or turned picture can have the same box
        // and differ only in which texture coordinate sits at which corner.
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const Vertex& a = fromBar[0].corners[i];
            const Vertex& b = fromSprite[0].corners[i];
            EXPECT_FLOAT_EQ(a.position.x, b.position.x);
            EXPECT_FLOAT_EQ(a.position.y, b.position.y);
            // An absolute tolerance suits coordinates near 0, where EXPECT_FLOAT_EQ allows almost
            // no rounding.
            EXPECT_NEAR(a.u, b.u, 1e-6);
            EXPECT_NEAR(a.v, b.v, 1e-6);
        }
    }
}

TEST_F(ProgressBarTest, TakesColourAndOpacityFromItselfAndItsSprite) {
    Sprite* sprite = Sprite::createWithTexture(texture(barPicture(), "bar"));
    sprite->setColor({255, 0, 255});
    Node* parent = Node::create();
    ProgressBar* bar = powerBar(sprite);
    parent->addChild(bar);
    bar->setPercentage(100);
    bar->setColor({255, 255, 0});
    parent->setOpacity(51);
    std::vector<Drawn> quads = drawn(bar);
    ASSERT_EQ(quads.size(), 1u);
    // The two colours multiply per channel: (255, 0, 255) by (255, 255, 0) leaves red alone. The
    // opacity of 51 comes from the parent.
    EXPECT_EQ(quads[0].corners[0].color, (Color4B{255, 0, 0, 51}));
}

TEST_F(ProgressBarTest, ProgressToMovesThePercentageToItsEndValue) {
    Scene* scene = Scene::create();
    ProgressBar* bar = powerBar(Sprite::createWithTexture(texture(barPicture(), "bar")));
    bar->setPercentage(100);
    scene->addChild(bar);
    director()->runWithScene(scene);
    stepFrames(1);

    bar->runAction(ProgressTo::create(1.0f, 20));
    stepSeconds(0.5);
    // Halfway from 100 to 20 is 60.
    EXPECT_NEAR(bar->getPercentage(), 60, 0.5);
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 20);
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 20) << "the action is over";
    EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);

    // The bar stands at 20 here. One of the 30 frames in half a second moves 0 to 80 by about
    // 2.67, whereas starting from the current value would give 22.
    bar->runAction(ProgressFromTo::create(0.5f, 0, 80));
    stepFrames(1);
    EXPECT_NEAR(bar->getPercentage(), 80.0 / 30, 0.1) << "starts from its own start value";
    stepSeconds(0.5);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80);

    // The action heads for 400, far past the end, so the limit has to hold while it runs as well
    // as when it finishes.
    bar->runAction(ProgressTo::create(0.25f, 400));
    stepSeconds(0.25);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100) << "the bar clamps what the action asks";
}

namespace {

// Bars drawn by the SDL backend offscreen at the design size, so a point is a pixel.
class ProgressBarFrameTest : public ProgressBarTest {
protected:
    void SetUp() override {
        ProgressBarTest::SetUp();
        director()->setRenderer(SdlRenderer::createOffscreen(1920, 1080));
        director()->beforePresent = [this](Renderer& renderer) {
            // A failed assertion here leaves the lambda and marks the test as failed, but the test
            // body carries on.
            ASSERT_TRUE(renderer.readPixels(frame_));
        };
    }
    void TearDown() override {
        // The hook captures this fixture and writes to its frame, so it is cleared before anything
        // else is taken down. The null renderer then replaces the SDL one before the base teardown
        // runs.
        director()->beforePresent = nullptr;
        director()->reset();
        director()->setRenderer(std::make_unique<NullRenderer>());
        ProgressBarTest::TearDown();
    }
    // The colour of the design point's pixel (y up), with alpha.
    uint32_t at(float x, float y) const {
        // Image rows run down from the top: y = 580 reads row 500. y has to stay above 0, since 0
        // would give row 1080, one past the last. Alpha is forced to 255, so comparisons depend on
        // the colour channels alone.
        return frame_.pixelRGBA(static_cast<int>(x), static_cast<int>(1080 - y)) | 0xff;
    }
    // Samples along the bar's middle row, one per 10 points: which colour shows where.
    std::vector<uint32_t> row(float left, float y) const {
        std::vector<uint32_t> result;
        // Starting 5 points in keeps the samples away from the quarters' borders; a 200-point bar
        // gives 20 of them.
        for (float x = left + 5; x < left + W; x += 10) {
            result.push_back(at(x, y));
        }
        return result;
    }
    // The argument counts samples of 10 points, so 10 means half the bar and 20 all of it. For 10
    // the result is five red, five green and ten background black.
    static std::vector<uint32_t> expected(int shownTenths) {
        std::vector<uint32_t> result;
        for (int i = 0; i < W / 10; ++i) {
            result.push_back(i < shownTenths ? kQuarters[i * 10 / (W / 4)] : 0x000000ff);
        }
        return result;
    }

    // Overwritten at each present, so the samples describe the latest stepped frame and a changed
    // percentage needs a step before it can be seen.
    Image frame_;
};

} // namespace

TEST_F(ProgressBarFrameTest, AtFiftyPercentExactlyTheLeftHalfShows) {
    Image picture = barPicture();
    std::string error;
    ASSERT_TRUE(picture.savePNG(dataDir() + "/lifefull.png", error)) << error;
    // The data directory becomes the sole search path, so the bare file name below resolves to the
    // picture just saved.
    FileUtils::getInstance()->setSearchPaths({dataDir()});
    Scene* scene = Scene::create();
    ProgressBar* bar = powerBar(Sprite::create("lifefull.png"));
    // As the rider carries it: hung by its middle top.
    bar->setAnchorPoint({0.5f, 1});
    bar->setPosition(960, 600); // covers x 860..1060, y 560..600
    scene->addChild(bar);
    director()->runWithScene(scene);

    bar->setPercentage(50);
    stepFrames(1);
    EXPECT_EQ(row(860, 580), expected(10));
    EXPECT_EQ(at(959, 580), 0x00ff00ffu) << "the last column of the left half";
    EXPECT_EQ(at(960, 580), 0x000000ffu) << "the first column of the right half";
    EXPECT_EQ(at(930, 599), 0x00ff00ffu) << "the full height shows";
    EXPECT_EQ(at(900, 561), 0xff0000ffu) << "down to the bottom row";

    bar->setPercentage(100);
    stepFrames(1);
    EXPECT_EQ(row(860, 580), expected(20));
    // Going back to 0 after a full bar also shows that nothing of the earlier frame remains.
    bar->setPercentage(0);
    stepFrames(1);
    EXPECT_EQ(row(860, 580), expected(0));
}

TEST_F(ProgressBarFrameTest, ARotatedSheetFrameShowsItsLeftHalfTooAtFiftyPercent) {
    Texture2D* sheet = texture(rotatedSheet(), "sheet");
    Scene* scene = Scene::create();
    ProgressBar* bar = powerBar(
        Sprite::createWithSpriteFrame(SpriteFrame::create(sheet, Rect(10, 20, W, H), true)));
    bar->setAnchorPoint({0, 0});
    bar->setPosition(300, 300); // covers x 300..500, y 300..340
    scene->addChild(bar);
    director()->runWithScene(scene);

    bar->setPercentage(50);
    stepFrames(1);
    // The picture's left half is the upper half of the stored frame, so the cut has to run along
    // the sheet's v axis. Cutting along u would show all four colours across the full width.
    EXPECT_EQ(row(300, 320), expected(10));
    bar->setPercentage(100);
    stepFrames(1);
    EXPECT_EQ(row(300, 320), expected(20));
}
