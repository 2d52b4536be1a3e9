#include "engine/scene/Label.h"

#include "engine/assets/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessTest.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

using namespace engine;

namespace {

const std::string kFixtures = std::string(VV_SOURCE_DIR) + "/tests/engine/fixtures/fonts";

// One drawn glyph in the label's own space.
struct Drawn {
    Rect box;
    float u0, v0, u1, v1;
    Color4B color;
};

// The fixture font "test.fnt" (line height 20; A 11 wide with the pen, B and C 10, digits 10,
// space 6; kerning A-B -2, C-A +3) is found through the file search.
class LabelTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        BitmapFont::purgeCache();
        FileUtils::getInstance()->setSearchPaths({kFixtures, dataDir()});
    }
    void TearDown() override {
        BitmapFont::purgeCache();
        HeadlessTest::TearDown();
    }

    static Label* label(const std::string& text) {
        return Label::createWithBMFont("test.fnt", text);
    }

    // What the label draws, in its own space (identity transform).
    static std::vector<Drawn> drawn(Label* label) {
        RenderQueue queue;
        label->draw(queue, AffineTransform::kIdentity, 0);
        std::vector<Drawn> result;
        for (size_t i = 0; i < queue.size(); ++i) {
            const Quad& q = queue.quadAt(i);
            const Vertex& bl = q.corners[0];
            const Vertex& tr = q.corners[3];
            result.push_back({Rect(bl.position, Size(tr.position.x - bl.position.x,
                                                     tr.position.y - bl.position.y)),
                              bl.u, tr.v, tr.u, bl.v, bl.color});
        }
        return result;
    }
    // Left edges of the drawn glyphs, in order.
    static std::vector<float> lefts(Label* label) {
        std::vector<float> result;
        for (const Drawn& d : drawn(label)) {
            result.push_back(d.box.getMinX());
        }
        return result;
    }
    static std::vector<float> tops(Label* label) {
        std::vector<float> result;
        for (const Drawn& d : drawn(label)) {
            result.push_back(d.box.getMaxY());
        }
        return result;
    }

    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dataDir() + "/" + name) << text;
        return name;
    }
};

struct WidthCase {
    const char* text;
    float width;
    size_t glyphs; // drawn (the space has no picture)
};

} // namespace

TEST_F(LabelTest, ALineIsAsWideAsThePenAfterItsLastAdvanceWithKerning) {
    const WidthCase cases[] = {
        {"A", 11, 1},
        {"AB", 11 - 2 + 10, 2},  // kerning A-B
        {"BA", 10 + 11, 2},      // no pair B-A
        {"CA", 10 + 3 + 11, 2},  // kerning C-A
        {"A B", 11 + 6 + 10, 2}, // the space advances but draws nothing
        {"AB ", 19 + 6, 2},      // a trailing space counts
        {"2024", 40, 4},         //
        {"A?B", 19, 2},          // '?' has no glyph: skipped, and A-B kerns across it
        {"A\xC3\xA9"
         "B",
         19, 2}, // U+00E9 has no glyph either
        {"A\xFF\xC3"
         "B",
         19, 2},            // broken UTF-8 bytes are skipped
        {"\xC0\xB1", 0, 0}, // an overlong '1' is not a '1'
        {"", 0, 0},
    };
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.text);
        Label* l = label(c.text);
        EXPECT_EQ(l->getContentSize().width, c.width);
        EXPECT_EQ(drawn(l).size(), c.glyphs);
        bool empty = c.text[0] == '\0';
        EXPECT_EQ(l->getContentSize().height, empty ? 0 : 20);
        EXPECT_EQ(l->getStringNumLines(), empty ? 0 : 1);
    }
}

TEST_F(LabelTest, GlyphsSitAtThePenPlusTheirOffsetsBelowTheLineTop) {
    Label* l = label("AB1");
    std::vector<Drawn> glyphs = drawn(l);
    ASSERT_EQ(glyphs.size(), 3u);
    // A at pen 0; B at pen 11 - 2 = 9 plus its x offset 1; '1' at pen 19 plus 1. Tops are the
    // line top (20) minus the y offset 4.
    EXPECT_EQ(glyphs[0].box, Rect(0, 4, 10, 12));
    EXPECT_EQ(glyphs[1].box, Rect(10, 4, 9, 12));
    EXPECT_EQ(glyphs[2].box, Rect(20, 4, 8, 12));
    // A is the page's rectangle (2, 18, 10, 12) of 128 x 32; v runs down from the top row.
    EXPECT_FLOAT_EQ(glyphs[0].u0, 2.0f / 128);
    EXPECT_FLOAT_EQ(glyphs[0].u1, 12.0f / 128);
    EXPECT_FLOAT_EQ(glyphs[0].v0, 18.0f / 32);
    EXPECT_FLOAT_EQ(glyphs[0].v1, 30.0f / 32);
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(LabelTest, AdditionalKerningGoesBetweenGlyphsNotAfterTheLast) {
    Label* l = label("AB1");
    l->setAdditionalKerning(5);
    EXPECT_EQ(l->getContentSize().width, 29 + 2 * 5);
    EXPECT_EQ(lefts(l), (std::vector<float>{0, 15, 30}));
    l->setString("A");
    EXPECT_EQ(l->getContentSize().width, 11);
}

struct AlignCase {
    TextHAlignment alignment;
    float secondLineLeft;
};

TEST_F(LabelTest, LinesStackByLineHeightAndAlignEachWithinTheWidestLine) {
    // "AB" is 19 wide, "A" 11: the second line moves by 0, 4 or 8.
    const AlignCase cases[] = {
        {TextHAlignment::LEFT, 0}, {TextHAlignment::CENTER, 4}, {TextHAlignment::RIGHT, 8}};
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        Label* l = Label::createWithBMFont("test.fnt", "AB\nA", c.alignment);
        EXPECT_EQ(l->getStringNumLines(), 2);
        EXPECT_EQ(l->getContentSize(), Size(19, 40));
        EXPECT_EQ(lefts(l), (std::vector<float>{0, 10, c.secondLineLeft}));
        EXPECT_EQ(tops(l), (std::vector<float>{36, 36, 16}));
    }

    Label* l = label("A\n\nA\n");
    EXPECT_EQ(l->getStringNumLines(), 4) << "empty lines count, the one after a last '\\n' too";
    EXPECT_EQ(l->getContentSize().height, 80);

    l->setString("A\nA");
    l->setLineHeight(30);
    EXPECT_EQ(l->getLineHeight(), 30);
    EXPECT_EQ(l->getContentSize().height, 60);
    EXPECT_EQ(tops(l), (std::vector<float>{56, 26}));
    l->setLineHeight(0);
    EXPECT_EQ(l->getLineHeight(), 20) << "back to the font's";
}

struct VerticalCase {
    TextVAlignment alignment;
    float glyphTop;
};

TEST_F(LabelTest, DimensionsFixTheContentSizeAndTheTextAlignsWithinThem) {
    // One line of 20 points in a box 100 high: its top at 100, 60 or 20; A's top 4 below.
    const VerticalCase cases[] = {
        {TextVAlignment::TOP, 96}, {TextVAlignment::CENTER, 56}, {TextVAlignment::BOTTOM, 16}};
    for (const VerticalCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        Label* l = label("A");
        l->setDimensions(100, 100);
        l->setAlignment(TextHAlignment::RIGHT, c.alignment);
        EXPECT_EQ(l->getContentSize(), Size(100, 100));
        EXPECT_EQ(tops(l), (std::vector<float>{c.glyphTop}));
        EXPECT_EQ(lefts(l), (std::vector<float>{89}));
    }
    Label* l = label("A");
    l->setDimensions(0, 50);
    EXPECT_EQ(l->getContentSize(), Size(11, 50)) << "0 fits the text on that axis";
}

struct WrapCase {
    const char* text;
    float maxWidth;
    std::vector<float> lefts; // every drawn glyph's left edge
    std::vector<float> tops;
    float width;
};

TEST_F(LabelTest, WrapsAtSpacesAndBreaksAWordLongerThanTheLine) {
    // "AB" is 19 wide (A at 0, B at 10); "AB AB" 44.
    const WrapCase cases[] = {
        {"AB AB AB", 45, {0, 10, 25, 35, 0, 10}, {36, 36, 36, 36, 16, 16}, 44},
        {"AB AB AB", 43, {0, 10, 0, 10, 0, 10}, {56, 56, 36, 36, 16, 16}, 19},
        {"AB   AB", 30, {0, 10, 0, 10}, {36, 36, 16, 16}, 19}, // the spaces at the break go
        {"0000000", 25, {1, 11, 1, 11, 1, 11, 1}, {76, 76, 56, 56, 36, 36, 16}, 20},
        {"AB", 5, {0, 1}, {36, 16}, 11}, // at least one glyph per line
        {"AB AB\nAB", 30, {0, 10, 0, 10, 0, 10}, {56, 56, 36, 36, 16, 16}, 19},
        {"AB AB", 0, {0, 10, 25, 35}, {16, 16, 16, 16}, 44}, // 0: no wrapping
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.maxWidth));
        Label* l = Label::createWithBMFont("test.fnt", c.text, TextHAlignment::LEFT,
                                           static_cast<int>(c.maxWidth));
        EXPECT_EQ(lefts(l), c.lefts);
        EXPECT_EQ(tops(l), c.tops);
        EXPECT_EQ(l->getContentSize().width, c.width);
        EXPECT_EQ(l->getStringNumLines(), static_cast<int>(c.tops.front() - 16) / 20 + 1);
    }

    Label* l = label("AB AB AB");
    l->setDimensions(45, 0);
    EXPECT_EQ(l->getStringNumLines(), 2) << "a dimensions width wraps when no maximum is set";
    EXPECT_EQ(l->getContentSize(), Size(45, 40));
    l->setMaxLineWidth(20);
    EXPECT_EQ(l->getStringNumLines(), 3) << "the maximum line width wins";
}

TEST_F(LabelTest, DecodesUtf8ToTheFontsCodePoints) {
    write("wide.fnt", "common lineHeight=20 base=16 scaleW=128 scaleH=32 pages=1\n"
                      "page id=0 file=\"test.png\"\n"
                      "chars count=3\n"
                      "char id=233 x=2 y=18 width=10 height=12 xoffset=0 yoffset=4 xadvance=11\n"
                      "char id=8364 x=14 y=18 width=9 height=12 xoffset=0 yoffset=4 xadvance=10\n"
                      "char id=128512 x=26 y=18 width=9 height=12 xoffset=0 yoffset=4 "
                      "xadvance=12\n");
    // U+00E9 (two bytes), U+20AC (three), U+1F600 (four).
    Label* l = Label::createWithBMFont("wide.fnt", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(lefts(l), (std::vector<float>{0, 11, 21}));
    EXPECT_EQ(l->getContentSize().width, 33);
    l->setString("\xED\xA0\x80\xC3\xA9"); // a UTF-16 surrogate, then U+00E9
    EXPECT_EQ(lefts(l), (std::vector<float>{0}));
}

TEST_F(LabelTest, ColourAndOpacityComeFromTheNodeAndItsParents) {
    Node* parent = Node::create();
    Label* l = label("A1");
    parent->addChild(l);
    parent->setOpacity(128);
    l->setColor({255, 0, 64});
    for (const Drawn& d : drawn(l)) {
        EXPECT_EQ(d.color, (Color4B{255, 0, 64, 128}));
    }
}

TEST_F(LabelTest, AMissingFontGivesOneErrorLineAndALabelThatDrawsNothing) {
    Label* l = Label::createWithBMFont("missing.fnt", "123");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getString(), "123");
    EXPECT_TRUE(drawn(l).empty());
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    EXPECT_EQ(l->getFont(), nullptr);
    Label* other = Label::createWithBMFont("missing.fnt", "4");
    other->setString("56");
    EXPECT_EQ(countLogged("missing.fnt"), 1);

    write("broken.fnt", "common lineHeight=20 pages=1\npage id=0 file=\"test.png\"\nchar id=6\n");
    Label* broken = Label::createWithBMFont("broken.fnt", "1");
    EXPECT_TRUE(drawn(broken).empty());
    EXPECT_EQ(countLogged("broken.fnt:3:"), 1);

    clearLog();
    Label* unnamed = Label::createWithBMFont("", "1");
    EXPECT_TRUE(drawn(unnamed).empty());
    EXPECT_TRUE(logLines().empty()) << "no font named yet is not an error";
    unnamed->setBMFontFilePath("test.fnt");
    EXPECT_EQ(drawn(unnamed).size(), 1u) << "the text waits for a font";
}

TEST_F(LabelTest, SwitchingFontsLaysTheTextOutAgain) {
    write("big.fnt", "common lineHeight=40 base=30 scaleW=128 scaleH=32 pages=1\n"
                     "page id=0 file=\"test.png\"\n"
                     "char id=49 x=14 y=2 width=8 height=12 xoffset=0 yoffset=0 xadvance=30\n");
    Label* l = label("11");
    EXPECT_EQ(l->getContentSize(), Size(20, 20));
    l->setBMFontFilePath("big.fnt");
    EXPECT_EQ(l->getBMFontFilePath(), "big.fnt");
    EXPECT_EQ(l->getContentSize(), Size(60, 40));
    EXPECT_EQ(l->getLineHeight(), 40);
}

TEST_F(LabelTest, SettingTheTextEveryFrameAllocatesNothingOnceWarm) {
    Scene* scene = Scene::create();
    Label* score = label("0");
    Label* count = Label::createWithBMFont("test.fnt", "0", TextHAlignment::CENTER, 200);
    scene->addChild(score);
    scene->addChild(count);
    director()->runWithScene(scene);
    stepFrames(1);

    // The HUD's pattern: a number printed into the label on every frame.
    char buffer[32];
    std::string text;
    text.reserve(sizeof buffer);
    RenderQueue queue;
    auto frame = [&](int i) {
        std::snprintf(buffer, sizeof buffer, "%d", i * 37);
        text.assign(buffer);
        score->setString(text);
        std::snprintf(buffer, sizeof buffer, "%d", i % 7);
        text.assign(buffer);
        count->setString(text);
        queue.clear();
        score->visit(queue, AffineTransform::kIdentity, 0);
        count->visit(queue, AffineTransform::kIdentity, 0);
    };
    frame(999); // the longest text of the run (5 digits) sizes the buffers
    long before = allocation_counter::newCalls();
    for (int i = 0; i < 1000; ++i) {
        frame(i);
    }
    EXPECT_EQ(allocation_counter::newCalls() - before, 0);
    EXPECT_EQ(score->getString(), "36963");
    EXPECT_EQ(queue.size(), 6u);
    stepFrames(1);
}

namespace {

// Labels drawn by the SDL backend offscreen, at the design size so a point is a pixel.
class LabelFrameTest : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        director()->setRenderer(SdlRenderer::createOffscreen(1920, 1080));
        director()->beforePresent = [this](Renderer& renderer) {
            ASSERT_TRUE(renderer.readPixels(frame_));
        };
    }
    void TearDown() override {
        director()->beforePresent = nullptr;
        director()->reset();
        director()->setRenderer(std::make_unique<NullRenderer>());
        LabelTest::TearDown();
    }
    // The colour of the design point's pixel (y up), alpha dropped.
    uint32_t at(float x, float y) const {
        return frame_.pixelRGBA(static_cast<int>(x), static_cast<int>(1080 - y)) >> 8;
    }

    Image frame_;
};

} // namespace

TEST_F(LabelFrameTest, AGlyphsPixelsLandWhereTheLayoutPutsThem) {
    Scene* scene = Scene::create();
    Label* text = label("AB1");
    text->setAnchorPoint({0, 0});
    text->setPosition(100, 200);
    scene->addChild(text);
    Label* tinted = label("1");
    tinted->setAnchorPoint({0, 0});
    tinted->setPosition(300, 200);
    tinted->setColor({0, 0, 255});
    scene->addChild(tinted);
    director()->runWithScene(scene);
    stepFrames(1);

    // Glyph boxes: A x 100..110, B 110..119, '1' 120..128, all y 204..216 (the page paints A
    // red, B green, digits white).
    EXPECT_EQ(at(101, 205), 0xff0000u) << "A's bottom-left";
    EXPECT_EQ(at(109, 215), 0xff0000u) << "A's top-right";
    EXPECT_EQ(at(111, 210), 0x00ff00u) << "B";
    EXPECT_EQ(at(118, 215), 0x00ff00u) << "B";
    EXPECT_EQ(at(124, 210), 0xffffffu) << "1";
    EXPECT_EQ(at(119.5f, 210), 0u) << "between B and 1";
    EXPECT_EQ(at(105, 217), 0u) << "above the glyphs";
    EXPECT_EQ(at(105, 203), 0u) << "below the glyphs";
    EXPECT_EQ(at(99, 210), 0u) << "left of the label";
    EXPECT_EQ(at(304, 210), 0x0000ffu) << "a white glyph takes the label's colour";
}
