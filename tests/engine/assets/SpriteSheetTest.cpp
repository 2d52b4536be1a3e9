/*
 * Checks sprite sheets from the property list to the pixels: parsing frame entries, finding the
 * picture, caching, removal, drawing and animation. Tests either use the fixture sheet or write
 * small ones with sheet() and frame(), then load them through the shared SpriteFrameCache and ask
 * for frames by name. The cache outlives a test, so the fixture empties it before and after.
 * Rejected sheets must leave the cache empty and log exactly one line.
 */
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessTest.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

const std::string kFixtures = std::string(VV_SOURCE_DIR) + "/tests/engine/fixtures/sheets";

// The fixture sheet (three 2x2-quadrant pictures: red, green over blue, yellow) is found
// through the search; sheets written by a test go to the data directory, searched first.
class SpriteSheetTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The data directory comes first, so a sheet or picture written by a test hides a fixture
        // of the same name.
        FileUtils::getInstance()->setSearchPaths({dataDir(), kFixtures});
        // The cache is a singleton; frames left from earlier tests would spoil the size checks.
        cache()->removeSpriteFrames();
    }
    void TearDown() override {
        // The frames hold the textures, which must go before the renderer does.
        cache()->removeSpriteFrames();
        director()->reset();
        // A test may have installed an SDL renderer. It is replaced here, after the frames are
        // released and before the base class cleans up.
        director()->setRenderer(std::make_unique<NullRenderer>());
        HeadlessTest::TearDown();
    }

    static SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }

    void write(const std::string& name, const std::string& text) {
        // Creates missing folders too, which lets a test write a name such as "sub/local.plist".
        std::filesystem::create_directories(
            std::filesystem::path(dataDir() + "/" + name).parent_path());
        std::ofstream(dataDir() + "/" + name) << text;
    }

    // A sheet on the fixture picture with the given frame entries.
    static std::string sheet(const std::string& frames, const std::string& metadata = "") {
        return "<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
               "</dict><key>metadata</key><dict><key>textureFileName</key>"
               "<string>sheet.png</string>" +
               metadata + "</dict></dict></plist>";
    }
    static std::string frame(const std::string& name, const std::string& rect,
                             const std::string& extra = "") {
        // The extra keys land in the same dictionary as the rectangle, beside "frame".
        return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string>" +
               extra + "</dict>";
    }
};

// Colours are packed with red in the highest byte and alpha in the lowest, so opaque red is
// 0xff0000ff.
constexpr uint32_t kRed = 0xff0000ff, kGreen = 0x00ff00ff, kBlue = 0x0000ffff, kYellow = 0xffff00ff;

} // namespace

TEST_F(SpriteSheetTest, LoadsEachFramesRectangleOffsetRotationAndUntrimmedSize) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheet.plist"));
    EXPECT_EQ(cache()->size(), 3u);
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("sheet.plist"));

    SpriteFrame* plain = cache()->getSpriteFrameByName("test/plain");
    SpriteFrame* trimmed = cache()->getSpriteFrameByName("test/trimmed");
    SpriteFrame* rotated = cache()->getSpriteFrameByName("test/rotated");
    // The three pointers are used right below, so a missing frame has to stop the test here.
    ASSERT_TRUE(plain && trimmed && rotated);
    EXPECT_EQ(plain->getRect(), Rect(0, 0, 40, 20));
    EXPECT_FALSE(plain->isRotated());
    EXPECT_EQ(trimmed->getRect(), Rect(48, 0, 20, 16));
    EXPECT_EQ(trimmed->getOffset(), Vec2(10, -6));
    EXPECT_EQ(trimmed->getOriginalSize(), Size(60, 40));
    // The size is that of the upright picture. In the sheet it lies turned, so it takes up 24 by
    // 40 pixels there, from (0, 32) to (24, 72).
    EXPECT_EQ(rotated->getRect(), Rect(0, 32, 40, 24));
    EXPECT_TRUE(rotated->isRotated());
    // All three share the one picture, found beside the sheet.
    EXPECT_EQ(plain->getTexture(), rotated->getTexture());
    EXPECT_EQ(plain->getTexture()->getPixelsWide(), 128);
    EXPECT_EQ(countLogged("sprite sheet"), 0);
}

TEST_F(SpriteSheetTest, EachFrameLandsOnScreenWhereTheSheetSays) {
    // One design point per pixel: design (x, y) is pixel (x, 1080 - y).
    director()->setRenderer(SdlRenderer::createOffscreen(1920, 1080));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheet.plist"));
    Scene* scene = Scene::create();
    Sprite* plain = Sprite::createWithSpriteFrameName("test/plain");
    plain->setPosition(300, 300); // content 40 x 20: x 280..320, y 290..310
    Sprite* trimmed = Sprite::createWithSpriteFrameName("test/trimmed");
    trimmed->setPosition(600, 300); // content 60 x 40; the picture 20 x 16 centred at (610, 294)
    Sprite* rotated = Sprite::createWithSpriteFrameName("test/rotated");
    rotated->setPosition(900, 300); // content 40 x 24: x 880..920, y 288..312
    scene->addChild(plain);
    scene->addChild(trimmed);
    scene->addChild(rotated);
    director()->runWithScene(scene);
    EXPECT_EQ(trimmed->getContentSize(), Size(60, 40));

    // The hook below fills this image by reference, so it has to stay alive while the frame is
    // stepped.
    Image frame;
    // Pixels are read before presenting because SDL does not promise the back buffer's content
    // afterwards. A failed assertion inside the lambda leaves only the lambda, which is why the
    // width is checked again after the step.
    director()->beforePresent = [&](Renderer& renderer) {
        ASSERT_TRUE(renderer.readPixels(frame));
    };
    stepFrames(1);
    ASSERT_EQ(frame.width(), 1920);
    // Turns a design point, with y upwards, into a pixel with y downwards: (285, 306) is read at
    // column 285, row 774.
    auto at = [&](int x, int y) { return frame.pixelRGBA(x, 1080 - y); };

    // The points lie clear of the edges and of the lines between colours. The trimmed picture
    // covers x 600..620 and y 286..302 and is divided at (610, 294), so (603, 299) falls in its
    // top left quarter. For the rotated frame the colours must appear upright again, which fails
    // if it is turned the wrong way or not at all.
    struct Probe {
        const char* what;
        int x, y;
        uint32_t expected;
    } probes[] = {
        {"plain, top left", 285, 306, kRed},       {"plain, top right", 315, 306, kGreen},
        {"plain, bottom left", 285, 294, kBlue},   {"plain, bottom right", 315, 294, kYellow},
        {"trimmed, top left", 603, 299, kRed},     {"trimmed, top right", 617, 299, kGreen},
        {"trimmed, bottom left", 603, 289, kBlue}, {"trimmed, bottom right", 617, 289, kYellow},
        {"rotated, top left", 885, 308, kRed},     {"rotated, top right", 915, 308, kGreen},
        {"rotated, bottom left", 885, 292, kBlue}, {"rotated, bottom right", 915, 292, kYellow},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(at(probe.x, probe.y), probe.expected) << probe.what;
    }
    // The trimmed frame's transparent margin stays clear: its picture is moved by the offset.
    EXPECT_EQ(at(580, 310) & 0xffffff00u, 0u) << "trimmed margin, top left";
    // x 597 is inside the sprite's content, 570..630, but left of the picture, which starts at
    // 600. The mask removes alpha, so only the colour has to be black.
    EXPECT_EQ(at(597, 294) & 0xffffff00u, 0u) << "left of the trimmed picture";
    // The picture ends at y 302 and the content at 320, so this point lies in the margin between
    // them.
    EXPECT_EQ(at(610, 305) & 0xffffff00u, 0u) << "above the trimmed picture";
    EXPECT_EQ(at(323, 300) & 0xffffff00u, 0u) << "beside the plain frame";
}

TEST_F(SpriteSheetTest, AnOffsetComesFromTheSourceColorRectWhenNoneIsWritten) {
    // The source is 60 by 40 with its centre at (30, 20). The colour rectangle starts at (30, 18)
    // and measures 20 by 16, so its centre is (40, 26). The difference is (10, 6), and since the
    // sheet counts y downwards and the scene upwards, the offset becomes (10, -6). The unknown key
    // "spare" must not cause a rejection.
    write("colorrect.plist",
          sheet(frame(
              "cr", "{{48,0},{20,16}}",
              "<key>sourceColorRect</key><string>{{30,18},{20,16}}</string>"
              "<key>sourceSize</key><string>{60,40}</string><key>spare</key><real>1</real>")));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("colorrect.plist"));
    SpriteFrame* frameRead = cache()->getSpriteFrameByName("cr");
    ASSERT_NE(frameRead, nullptr);
    EXPECT_EQ(frameRead->getOffset(), Vec2(10, -6));
    EXPECT_EQ(frameRead->getOriginalSize(), Size(60, 40));
}

TEST_F(SpriteSheetTest, ReadsTheKeysOfFormatThreeSheets) {
    // Rectangle, rotation, offset and source size are given under other key names than in the
    // fixture frames, and the metadata announces format 3. Turned, the frame takes up 24 by 40
    // pixels and so fits the picture.
    write("format3.plist",
          sheet("<key>f3</key><dict><key>textureRect</key><string>{{0,32},{40,24}}</string>"
                "<key>textureRotated</key><true/><key>spriteOffset</key><string>{1,2}</string>"
                "<key>spriteSourceSize</key><string>{44,30}</string></dict>",
                "<key>format</key><integer>3</integer>"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("format3.plist"));
    SpriteFrame* f3 = cache()->getSpriteFrameByName("f3");
    ASSERT_NE(f3, nullptr);
    EXPECT_TRUE(f3->isRotated());
    EXPECT_EQ(f3->getOffset(), Vec2(1, 2));
    EXPECT_EQ(f3->getOriginalSize(), Size(44, 30));
}

TEST_F(SpriteSheetTest, ASheetAlreadyLoadedIsNotReadAgainUntilRemoved) {
    write("once.plist", sheet(frame("once/0", "{{0,0},{40,20}}")));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("once.plist"));
    // The file is spoiled on disk on purpose: a second load that still succeeds cannot have read
    // it.
    write("once.plist", "garbage");
    EXPECT_TRUE(cache()->addSpriteFramesWithFile("once.plist")) << "answered from memory";
    EXPECT_EQ(countLogged("sprite sheet"), 0);

    // The file can no longer be parsed, so the names of the frames to drop have to come from what
    // was remembered at loading.
    cache()->removeSpriteFramesFromFile("once.plist");
    EXPECT_FALSE(cache()->hasSpriteFrame("once/0"));
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("once.plist"));
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("once.plist")) << "read afresh after removal";
    EXPECT_EQ(countLogged("once.plist:1: not well-formed XML"), 1);
}

TEST_F(SpriteSheetTest, RemovingASheetKeepsFramesAnotherSheetReplaced) {
    write("first.plist",
          sheet(frame("shared", "{{0,0},{40,20}}") + frame("own", "{{48,0},{20,16}}")));
    // Loading this sheet replaces "shared" from the first one. The two rectangles differ, so the
    // last check can tell whose frame survived.
    write("second.plist", sheet(frame("shared", "{{0,32},{40,24}}")));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("first.plist"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("second.plist"));
    // Only frames that still belong to the first sheet may go, here "own"; dropping every name
    // listed in that sheet would take away the second sheet's frame as well.
    cache()->removeSpriteFramesFromFile("first.plist");
    EXPECT_FALSE(cache()->hasSpriteFrame("own"));
    ASSERT_TRUE(cache()->hasSpriteFrame("shared"));
    EXPECT_EQ(cache()->getSpriteFrameByName("shared")->getRect(), Rect(0, 32, 40, 24));
}

TEST_F(SpriteSheetTest, APictureBesideTheSheetWinsOverOneFoundBySearch) {
    // sub/sheet.png (4 x 4) lies beside sub/local.plist; the fixture's sheet.png (128 x 128) is
    // what the search alone would find.
    write("sub/local.plist", sheet(frame("local", "{{0,0},{4,4}}")));
    Image small;
    // The buffer holds width times height times four channels, 64 bytes, all 255 for opaque white.
    small.assign(4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
    std::string error;
    ASSERT_TRUE(small.savePNG(dataDir() + "/sub/sheet.png", error)) << error;
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sub/local.plist"));
    // The width tells the two pictures apart: 4 for the neighbour, 128 for the one the search
    // would give.
    EXPECT_EQ(cache()->getSpriteFrameByName("local")->getTexture()->getPixelsWide(), 4);
}

TEST_F(SpriteSheetTest, AFrameAnimationOverTheSheetRestoresTheFirstFrame) {
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheet.plist"));
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::createWithSpriteFrameName("test/plain");
    scene->addChild(sprite);
    director()->runWithScene(scene);
    stepFrames(1);

    // Two frames of 0.1 seconds make a run of 0.2. The first two steps show "trimmed", another 0.1
    // seconds brings "rotated", and 0.2 more pass the end, where the sprite must return to
    // "plain", the frame it had before the action.
    Animation* animation = Animation::createWithSpriteFrames(
        std::vector<SpriteFrame*>{cache()->getSpriteFrameByName("test/trimmed"),
                                  cache()->getSpriteFrameByName("test/rotated")},
        0.1f);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    stepFrames(2);
    EXPECT_TRUE(sprite->isFrameDisplayed(cache()->getSpriteFrameByName("test/trimmed")));
    // The sprite takes on the frame's untrimmed size, 60 by 40, and not the 20 by 16 of the
    // picture.
    EXPECT_EQ(sprite->getContentSize(), Size(60, 40));
    stepSeconds(0.1);
    EXPECT_TRUE(sprite->isFrameDisplayed(cache()->getSpriteFrameByName("test/rotated")));
    stepSeconds(0.2);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(sprite->isFrameDisplayed(cache()->getSpriteFrameByName("test/plain")));
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
}

TEST_F(SpriteSheetTest, ABadSheetIsRejectedWholeWithOneLineNamingFileAndFrame) {
    const std::string good = frame("good", "{{0,0},{40,20}}");
    // Cases with a broken frame also hold a good one, which shows that a single bad entry rejects
    // the whole sheet. The rotated case fits as written, since 100 + 10 is within 128, but turned
    // it needs 100 + 40 = 140 and sticks out.
    struct Case {
        const char* what;
        std::string text;
        std::string expected; // in the one error line
    } cases[] = {
        {"outside the picture", sheet(good + frame("bad", "{{100,100},{40,20}}")),
         "frame 'bad': lies outside its 128x128 picture"},
        {"rotated, outside only when turned",
         sheet(good + frame("bad", "{{100,0},{10,40}}", "<key>rotated</key><true/>")),
         "frame 'bad': lies outside"},
        {"negative origin", sheet(good + frame("bad", "{{-1,0},{4,4}}")),
         "frame 'bad': lies outside"},
        {"negative size", sheet(good + frame("bad", "{{0,0},{-4,4}}")),
         "frame 'bad': negative size"},
        {"three numbers", sheet(good + frame("bad", "{{0,0},{4}}")),
         "frame 'bad': 'frame' is not of the form {{x,y},{w,h}}"},
        {"unclosed", sheet(good + frame("bad", "{{0,0},{4,4}")), "frame 'bad': 'frame' is not"},
        {"a word", sheet(good + frame("bad", "{{a,0},{4,4}}")), "frame 'bad': 'frame' is not"},
        {"trailing text", sheet(good + frame("bad", "{{0,0},{4,4}} x")),
         "frame 'bad': 'frame' is not"},
        {"not finite", sheet(good + frame("bad", "{{0,0},{inf,4}}")),
         "frame 'bad': 'frame' is not"},
        {"bad offset",
         sheet(good + frame("bad", "{{0,0},{4,4}}", "<key>offset</key><string>{1}</string>")),
         "frame 'bad': 'offset' is not of the form {x,y}"},
        {"bad source size",
         sheet(good + frame("bad", "{{0,0},{4,4}}", "<key>sourceSize</key><integer>3</integer>")),
         "frame 'bad': 'sourceSize' is not of the form {w,h}"},
        {"bad rotated",
         sheet(good + frame("bad", "{{0,0},{4,4}}", "<key>rotated</key><string>yes</string>")),
         "frame 'bad': 'rotated' is not a boolean"},
        {"no frame key", sheet(good + "<key>bad</key><dict/>"), "frame 'bad': no 'frame'"},
        {"frame not a dictionary", sheet(good + "<key>bad</key><string>x</string>"),
         "frame 'bad': not a dictionary"},
        {"unknown format", sheet(good, "<key>format</key><integer>0</integer>"),
         "metadata 'format' 0 is not supported"},
        {"bad metadata size", sheet(good, "<key>size</key><string>128x128</string>"),
         "metadata 'size' is not of the form {w,h}"},
        {"no frames",
         "<plist><dict><key>metadata</key><dict><key>textureFileName</key>"
         "<string>sheet.png</string></dict></dict></plist>",
         "no 'frames' dictionary"},
        {"top value not a dictionary", "<plist><array/></plist>",
         "the top value is not a dictionary"},
        {"malformed XML", "<plist>\n<dict>\n<key>frames</key>\n</plist>",
         "bad.plist:2: not well-formed"},
        {"missing picture",
         "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>textureFileName"
         "</key><string>nowhere.png</string></dict></dict></plist>",
         "cannot find its picture 'nowhere.png'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one file name and one cache, so frames and log are cleared first;
        // otherwise the counts below would include the case before.
        cache()->removeSpriteFrames();
        clearLog();
        write("bad.plist", c.text);
        // The file is written without FileUtils knowing, so remembered lookups are dropped before
        // the sheet is asked for.
        FileUtils::getInstance()->purgeCachedEntries();
        EXPECT_FALSE(cache()->addSpriteFramesWithFile("bad.plist"));
        EXPECT_EQ(cache()->size(), 0u) << "nothing of a bad sheet is added";
        EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("bad.plist"));
        // Asserted, because the next two checks read the first line. The same line has to name
        // both the file and the cause.
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_NE(logLines()[0].find("bad.plist"), std::string::npos) << logLines()[0];
        EXPECT_NE(logLines()[0].find(c.expected), std::string::npos) << logLines()[0];
    }
}

TEST_F(SpriteSheetTest, AMissingSheetLogsOneLine) {
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("ditchfall.plist"));
    EXPECT_EQ(countLogged("sprite sheet: cannot find 'ditchfall.plist'"), 1);
    // The total is checked besides the matching text, so the file lookup may not add a message of
    // its own.
    EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(SpriteSheetTest, AParsedSheetAndATextureAreEnoughToAddFrames) {
    Texture2D* texture = director()->getTextureCache()->addImage("sheet.png");
    ASSERT_NE(texture, nullptr);
    // The rectangle has the same text form as in a file; only the XML step is left out.
    ValueMap entry{{"frame", Value("{{0,0},{40,20}}")}, {"rotated", Value(false)}};
    ValueMap frames{{"mem", Value(entry)}};
    ValueMap sheetValue{{"frames", Value(frames)}};
    // The dictionary has no metadata, since the caller hands over the texture and no picture has
    // to be found. The last argument is the name used in log lines.
    EXPECT_TRUE(cache()->addSpriteFramesWithDictionary(sheetValue, texture, "in memory"));
    EXPECT_TRUE(cache()->hasSpriteFrame("mem"));
    // Without a texture the call must fail and log it under the given name, even though the same
    // frames were accepted just before.
    EXPECT_FALSE(cache()->addSpriteFramesWithDictionary(sheetValue, nullptr, "no picture"));
    EXPECT_EQ(countLogged("sprite sheet no picture: no texture"), 1);
}
