/*
 * Checks text drawn from a bitmap font, both through the text widgets and as a button's title, by
 * comparing content sizes with the glyph quads the scene draws. The expected numbers all follow
 * from the metrics of tiny.fnt, scaled by the requested size over the baked 20. Quads are
 * collected anew on each call, so a changed string, font or size can be checked without stepping a
 * frame.
 */
#include "engine/ui/Text.h"

#include "UiTest.h"
#include "engine/assets/BitmapFont.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBMFont.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::Text;
using engine::ui::TextBMFont;

namespace {

// tiny.fnt: baked at size 20, line height 24; digits, A, B and space, each glyph 8 x 12 drawn
// 1 point right of the pen, advancing it by 10.
class TextTest : public UiTest {
protected:
    // The font cache is emptied before and after each test, so fonts loaded by one test do not
    // carry over into the next.
    void SetUp() override {
        BitmapFont::purgeCache();
        UiTest::SetUp();
    }
    void TearDown() override {
        UiTest::TearDown();
        BitmapFont::purgeCache();
    }

    // Textured quads (glyphs) drawn now.
    std::vector<Quad> glyphs() {
        std::vector<Quad> result;
        for (const Quad& quad : drawnQuads()) {
            // Glyphs are told from other pictures, such as a button's plate, by the file they
            // sample. Drawing order is kept, so index 0 is the first character.
            if (pictureOf(quad) == "tiny.png") {
                result.push_back(quad);
            }
        }
        return result;
    }
};

} // namespace

TEST_F(TextTest, TextBMFontKeepsItsStringAndFollowsItsSize) {
    TextBMFont* score = TextBMFont::create("120", "tiny.fnt");
    ASSERT_NE(score, nullptr);
    scene->addChild(score);
    EXPECT_EQ(score->getString(), "120");
    // Three characters advance the pen by 10 each, giving 30, and the height is one line of 24.
    EXPECT_EQ(score->getContentSize(), Size(30, 24));
    EXPECT_EQ(glyphs().size(), 3u);

    score->setString("1");
    EXPECT_EQ(score->getString(), "1");
    EXPECT_EQ(score->getContentSize(), Size(10, 24));
    EXPECT_EQ(glyphs().size(), 1u);
    EXPECT_EQ(score->getFntFile(), "tiny.fnt");
}

TEST_F(TextTest, AMissingFontLogsOnceKeepsTheStringAndDrawsNothing) {
    TextBMFont* count = TextBMFont::create("7", "no such font.fnt");
    ASSERT_NE(count, nullptr);
    scene->addChild(count);
    Text* text = Text::create("7", "no such font.fnt", 30);
    ASSERT_NE(text, nullptr);
    scene->addChild(text);
    stepFrames(2);
    // Two widgets asked for the same font and two frames were drawn, yet the failure is logged a
    // single time.
    EXPECT_EQ(countLogged("no such font.fnt"), 1);
    EXPECT_EQ(count->getString(), "7");
    EXPECT_EQ(text->getString(), "7");
    EXPECT_TRUE(drawnQuads().empty());

    // Only this widget gets a working font; the other still draws nothing, so a single glyph
    // appears.
    count->setFntFile("tiny.fnt");
    EXPECT_EQ(glyphs().size(), 1u) << "a good font later draws the kept string";
}

TEST_F(TextTest, TextScalesTheFontFromItsBakedSize) {
    Text* text = Text::create("AB", "tiny.fnt", 40);
    ASSERT_NE(text, nullptr);
    scene->addChild(text);
    EXPECT_EQ(text->getString(), "AB");
    // Size 40 over the baked 20 scales by 2: two advances of 10 become 40 and the line height of
    // 24 becomes 48. Glyphs grow from 8 x 12 to 16 x 24 in the same way.
    EXPECT_EQ(text->getContentSize(), Size(40, 48)) << "twice the font's 20";
    std::vector<Quad> drawn = glyphs();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_FLOAT_EQ(extentOf(drawn[0]).width, 16);
    EXPECT_FLOAT_EQ(extentOf(drawn[0]).height, 24);
    EXPECT_FLOAT_EQ(drawn[1].corners[0].position.x - drawn[0].corners[0].position.x, 20);

    text->setFontSize(0);
    EXPECT_EQ(text->getContentSize(), Size(20, 24)) << "0: the font's own size";
    // Half the baked size: three advances of 10 make 30, halved to 15, and 24 becomes 12.
    text->setFontSize(10);
    text->setString("AB1");
    EXPECT_EQ(text->getContentSize(), Size(15, 12));
}

TEST_F(TextTest, ATextAreaFixesTheSizeAndAlignsTheLinesInIt) {
    Text* text = Text::create("12", "tiny.fnt", 20);
    text->setPosition(500, 500);
    scene->addChild(text);
    text->setTextAreaSize({200, 100});
    EXPECT_EQ(text->getContentSize(), Size(200, 100));
    text->setString("1");
    EXPECT_EQ(text->getContentSize(), Size(200, 100)) << "the text no longer sizes it";

    // The widget covers x 400..600; the glyph sits 1 point right of the pen.
    text->setTextHorizontalAlignment(TextHAlignment::LEFT);
    EXPECT_FLOAT_EQ(glyphs().at(0).corners[0].position.x, 401);
    // The 10 point wide line ends at 600, so the pen starts at 590 and the glyph at 591.
    text->setTextHorizontalAlignment(TextHAlignment::RIGHT);
    EXPECT_FLOAT_EQ(glyphs().at(0).corners[0].position.x, 591);

    text->setContentSize({300, 100}); // a layout's "size" on a Text is its area
    EXPECT_EQ(text->getTextAreaSize(), Size(300, 100));
    // A zero area hands the size back to the text: one character, 10 x 24.
    text->setTextAreaSize(Size::kZero);
    EXPECT_EQ(text->getContentSize(), Size(10, 24));
}

TEST_F(TextTest, TextColourMultipliesTheCascadedColourAndOpacity) {
    Node* holder = Node::create();
    scene->addChild(holder);
    Text* text = Text::create("1", "tiny.fnt", 20);
    holder->addChild(text);
    text->setTextColor({255, 100, 0, 128});
    holder->setOpacity(128);
    holder->setColor({128, 255, 255});
    // Each channel is the product of text and holder over 255: red 255 x 128 gives 128, green 100
    // x 255 stays 100, and alpha 128 x 128 gives 64.
    Color4B color = glyphs().at(0).corners[0].color;
    EXPECT_EQ(color.r, 128);
    EXPECT_EQ(color.g, 100);
    EXPECT_EQ(color.b, 0);
    EXPECT_EQ(color.a, 64);
}

TEST_F(TextTest, AButtonTitleIsDrawnCentredOverItsPicture) {
    Button* button = Button::create(writePicture("plate.png", 200, 100, 0x808080ff));
    button->setPosition(1000, 500);
    scene->addChild(button);
    button->setTitleText("AB");
    EXPECT_TRUE(glyphs().empty()) << "no font yet: nothing to draw the title with";
    // The title text was set before its font and must have been kept, so the order of these calls
    // does not matter.
    button->setTitleFontName("tiny.fnt");
    button->setTitleColor({0, 255, 0});
    EXPECT_EQ(button->getTitleText(), "AB");

    std::vector<Quad> quads = drawnQuads();
    // One quad for the plate and one for each of the two letters.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(pictureOf(quads[0]), "plate.png") << "the picture under the title";
    // The 20 x 24 text block is centred on (1000, 500): it starts at x 990.
    EXPECT_FLOAT_EQ(quads[1].corners[0].position.x, 991);
    EXPECT_EQ(quads[1].corners[0].color.r, 0);
    EXPECT_EQ(quads[1].corners[0].color.g, 255);

    // Twice the baked size, so the 8 point wide glyph is drawn 16 wide.
    button->setTitleFontSize(40);
    EXPECT_FLOAT_EQ(extentOf(glyphs().at(0)).width, 16);
    button->setTitleText("1");
    EXPECT_EQ(glyphs().size(), 1u);
}
