/*
 * Renders one frame of a small scene with the SDL backend offscreen, saves it as a PNG and checks
 * single pixels of the file loaded back. The fixture writes solid pictures into the data
 * directory, and sprites find them by name once the search path points there. The frame is
 * captured in the beforePresent callback, which has to be set before the frame is stepped.
 * Positions are given in design points and mapped to the half-size picture.
 */
#include "engine/assets/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessTest.h"

#include <vector>

using namespace engine;

namespace {

class HeadlessFrameTest : public HeadlessTest {
protected:
    void TearDown() override {
        director()->reset();
        director()->setRenderer(std::make_unique<NullRenderer>());
        HeadlessTest::TearDown();
    }

    // A solid picture written as a PNG into the data directory, found through the file search.
    std::string writePicture(const char* name, int w, int h, uint32_t rgba) {
        std::vector<uint8_t> pixels;
        // Red sits in the top byte, so 0xff0000ff is stored as ff 00 00 ff, opaque red.
        for (int i = 0; i < w * h; ++i) {
            pixels.insert(pixels.end(), {uint8_t(rgba >> 24), uint8_t(rgba >> 16),
                                         uint8_t(rgba >> 8), uint8_t(rgba)});
        }
        Image image;
        image.assign(w, h, pixels);
        std::string error;
        std::string path = dataDir() + "/" + name;
        // EXPECT and not ASSERT: GoogleTest's fatal assertions need a function that returns void.
        EXPECT_TRUE(image.savePNG(path, error)) << error;
        return name;
    }
};

} // namespace

TEST_F(HeadlessFrameTest, APngOfAHeadlessFrameShowsTheSpriteWhereItWasPlaced) {
    // Half the design size: the exact-fit mapping halves every position.
    director()->setRenderer(SdlRenderer::createOffscreen(960, 540));
    FileUtils::getInstance()->setSearchPaths({dataDir()});
    std::string red = writePicture("red box", 100, 80, 0xff0000ff);
    std::string blue = writePicture("blue box", 100, 80, 0x0000ffff);

    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::create(red);
    sprite->setPosition(500, 300); // centred there: covers design x 450..550, y 260..340
    scene->addChild(sprite, 1);
    Sprite* under = Sprite::create(blue);
    under->setPosition(1500, 800);
    under->setGlobalZOrder(-1); // drawn first although added later with a higher z
    scene->addChild(under, 2);
    Sprite* over = Sprite::create(red);
    // Covers design x 1470..1570 and overlaps the blue box at 1450..1550, so x 1540 lies in both
    // and 1460 in the blue one alone.
    over->setPosition(1520, 800);
    scene->addChild(over, 0);
    director()->runWithScene(scene);

    std::string shot = dataDir() + "/frame.png";
    director()->beforePresent = [&](Renderer& renderer) {
        Image frame;
        std::string error;
        ASSERT_TRUE(renderer.readPixels(frame));
        ASSERT_TRUE(frame.savePNG(shot, error)) << error;
    };
    stepFrames(1);

    Image png;
    std::string error;
    ASSERT_TRUE(png.load(shot, error)) << error;
    ASSERT_EQ(png.width(), 960);
    ASSERT_EQ(png.height(), 540);
    // Design (x, y) is pixel (x / 2, (1080 - y) / 2).
    auto at = [&](float x, float y) {
        // The sprite centre (500, 300) becomes pixel (250, 390).
        return png.pixelRGBA(static_cast<int>(x / 2), static_cast<int>((1080 - y) / 2));
    };
    EXPECT_EQ(at(500, 300), 0xff0000ffu) << "sprite centre";
    EXPECT_EQ(at(455, 265), 0xff0000ffu) << "inside its bottom-left corner";
    // The mask drops alpha, so the background's opacity does not matter here.
    EXPECT_EQ(at(440, 300) & 0xffffff00u, 0u) << "left of it is the clear colour";
    EXPECT_EQ(at(500, 350) & 0xffffff00u, 0u) << "above it is the clear colour";
    EXPECT_EQ(at(1540, 800), 0xff0000ffu) << "the global z -1 sprite is under the other";
    EXPECT_EQ(at(1460, 800), 0x0000ffffu);
}
