/*
 * Builds node trees and timelines from layout files and strings and checks the result, the cache
 * and the error lines. Good input is read back node by node from a fixture file; bad input has to
 * give null and one log line that names the place. A file loaded by name is parsed once and kept,
 * so a test that rewrites a file depends on purgeCache, which also runs after each test. The
 * string helpers wrap fragments into whole documents, and the positions expected in error lines
 * depend on the exact text they produce.
 */
#include "support/HeadlessTest.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutRoot.h"
#include "engine/scene/Director.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

#include <string>

using namespace engine;

namespace {

const std::string kFixtures = std::string(VV_SOURCE_DIR) + "/tests/engine/fixtures/layout";

class Layout : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        FileUtils::getInstance()->setSearchPaths({kFixtures, dataDir()});
    }

    void TearDown() override {
        // Parsed files outlive a test. Left in the cache, one would answer a later test's load of
        // the same name with the old contents.
        LayoutLoader::purgeCache();
        HeadlessTest::TearDown();
    }

    // A failed ASSERT here returns from this helper alone, and the calling test goes on to its
    // next line.
    void write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(text, dataDir() + "/" + name));
    }
};

} // namespace

TEST_F(Layout, BuildsTheTreeWithItsTypesNamesAndProperties) {
    Node* root = LayoutLoader::createNode("tree.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "hud");
    EXPECT_EQ(root->getContentSize(), Size(1920, 1080));
    // The nine are the eight children looked up below and the missing sprite that the next test
    // reads.
    EXPECT_EQ(root->getChildrenCount(), 9u);

    auto* score = root->getChildByName<ui::TextBMFont*>("score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "0");
    EXPECT_EQ(score->getFntFile(), "digits.fnt");
    EXPECT_EQ(score->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(score->getPosition(), Vec2(160, 1000));

    auto* gun = root->getChildByName<ui::Button*>("Gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->getNormalTextureName(), "button.png");
    EXPECT_EQ(gun->getPressedTextureName(), "button.png");
    EXPECT_EQ(gun->getDisabledTextureName(), "");
    EXPECT_EQ(gun->getTitleText(), "12");
    EXPECT_EQ(gun->getTitleFontName(), "digits.fnt");
    EXPECT_FALSE(gun->isEnabled());
    EXPECT_EQ(gun->getTag(), 2);
    EXPECT_FLOAT_EQ(gun->getScaleX(), 3.5f);
    EXPECT_FLOAT_EQ(gun->getScaleY(), 3.5f);
    // Content size is taken before scaling: with a scale of 3.5 on both axes the button still
    // reports 30 by 20.
    EXPECT_EQ(gun->getContentSize(), Size(30, 20)) << "a button takes its picture's size";
    auto* count = gun->getChildByName<ui::TextBMFont*>("count"); // the HUD's "Gun" → "count"
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "7");

    auto* backdrop = root->getChildByName<Sprite*>("backdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_NE(backdrop->getTexture(), nullptr);
    // A sprite's size comes from its picture as well; the loader refuses a size key on a Sprite.
    EXPECT_EQ(backdrop->getContentSize(), Size(40, 8));
    EXPECT_EQ(backdrop->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(backdrop->getLocalZOrder(), -1);
    EXPECT_EQ(backdrop->getOpacity(), 128);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(backdrop->getColor(), (Color3B{255, 0, 0}));
    EXPECT_FLOAT_EQ(backdrop->getRotation(), 30);
    EXPECT_FALSE(backdrop->isVisible());

    auto* title = root->getChildByName<ui::Text*>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "12");
    EXPECT_EQ(title->getFontName(), "digits.fnt");
    EXPECT_FLOAT_EQ(title->getFontSize(), 16);
    EXPECT_EQ(title->getTextHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(title->getTextAreaSize(), Size(200, 40));

    auto* notice = root->getChildByName<ui::Panel*>("notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getContentSize(), Size(600, 300));
    EXPECT_TRUE(notice->hasBackGroundColor());
    EXPECT_EQ(notice->getBackGroundColor(), (Color3B{20, 20, 60}));
    EXPECT_EQ(notice->getBackGroundColorOpacity(), 200);
    EXPECT_EQ(notice->getBackGroundImage(), "bar.png");
    EXPECT_EQ(notice->getColor(), Color3B::kWhite) << "a panel's colour is its fill, not a tint";

    auto* pages = root->getChildByName<ui::PageView*>("levels_pageview");
    ASSERT_NE(pages, nullptr);
    // Panels among the children become pages, counted from 0, so index 1 is level2_panel. A child
    // of another type, like arrow, is no page, and a page can still be found by name from the page
    // view.
    EXPECT_EQ(pages->getPageCount(), 2u);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_EQ(pages->getItem(1)->getName(), "level2_panel");
    EXPECT_EQ(pages->getItem(1)->getContentSize(), Size(800, 400));
    EXPECT_NE(pages->getChildByName<Sprite*>("arrow"), nullptr) << "a non-panel stays a child";
    ASSERT_NE(pages->getChildByName("level2_panel"), nullptr);
    EXPECT_NE(pages->getChildByName("level2_panel")->getChildByName<ui::Button*>("level2locked"),
              nullptr);

    auto* power = root->getChildByName<ProgressBar*>("power");
    ASSERT_NE(power, nullptr);
    EXPECT_FLOAT_EQ(power->getPercentage(), 40);
    EXPECT_EQ(power->getMidpoint(), Vec2(0, 0));
    EXPECT_EQ(power->getBarChangeRate(), Vec2(1, 0));
    EXPECT_EQ(power->getContentSize(), Size(40, 8));

    Node* plain = root->getChildByName("plain");
    ASSERT_NE(plain, nullptr);
    // Compares the exact type. A dynamic_cast would also accept a Sprite or another class derived
    // from Node.
    EXPECT_EQ(typeid(*plain), typeid(Node));
    EXPECT_EQ(plain->getAnchorPoint(), Vec2(0, 0)) << "a Node's anchor defaults to the corner";
    EXPECT_EQ(plain->getPosition(), Vec2(-3.5f, 7));
    EXPECT_FLOAT_EQ(plain->getScaleX(), 2);
    EXPECT_FLOAT_EQ(plain->getScaleY(), 0.5f);
    // The loader's own lines contain the word layout. The fixture names a picture that does not
    // exist, but the line about it comes from elsewhere and without that word, so the count stays
    // 0.
    EXPECT_EQ(countLogged("layout"), 0) << "a good file logs nothing of its own";
}

TEST_F(Layout, AMissingPictureGivesAnEmptySpriteAndTheCachesLineNotAnError) {
    Node* root = LayoutLoader::createNode("tree.csb");
    ASSERT_NE(root, nullptr);
    auto* missing = root->getChildByName<Sprite*>("missing");
    ASSERT_NE(missing, nullptr);
    // The sprite is still built, without a texture, so one absent picture does not cost the whole
    // tree.
    EXPECT_EQ(missing->getTexture(), nullptr);
    EXPECT_EQ(missing->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(countLogged("no-such-picture.png"), 1);
}

TEST_F(Layout, MarksItsRootWithTheFile) {
    Node* root = LayoutLoader::createNode("tree.csb");
    auto* marked = dynamic_cast<LayoutRoot*>(root);
    ASSERT_NE(marked, nullptr);
    // The mark is the full path the name resolves to, not the name passed in. A timeline looks for
    // a root marked with its own file, and an inner node such as plain carries no mark.
    EXPECT_EQ(marked->getLayoutFile(), FileUtils::getInstance()->fullPathForFilename("tree.csb"));
    EXPECT_EQ(dynamic_cast<LayoutRoot*>(root->getChildByName("plain")), nullptr);
}

TEST_F(Layout, ParsesAFileOnceForEveryTreeAndTimelineOfIt) {
    const std::string before = R"({"format": "vantu-layout", "version": 1,
        "root": {"type": "Node", "name": "first"}})";
    write("cached.csb", before);
    Node* first = LayoutLoader::createNode("cached.csb");
    ASSERT_NE(first, nullptr);
    // Taken as a baseline rather than compared with 1, so the check says that later loads add no
    // entry, whatever else is cached.
    const size_t cached = LayoutLoader::cachedFileCount();

    // The new text cannot be parsed, so a load that went back to the disk would fail. The second
    // tree and the timeline succeed from the entry already in memory.
    write("cached.csb", "not a layout any more");
    Node* second = LayoutLoader::createNode("cached.csb");
    ASSERT_NE(second, nullptr) << "the second load builds from memory";
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getName(), "first");
    EXPECT_NE(LayoutLoader::createTimeline("cached.csb"), nullptr);
    EXPECT_EQ(LayoutLoader::cachedFileCount(), cached);

    LayoutLoader::purgeCache();
    EXPECT_EQ(LayoutLoader::createNode("cached.csb"), nullptr);
    // After the purge the file is read again. Its first letter could begin null, but the next
    // character is o, so the parser stops at byte 1, counted from 0.
    EXPECT_TRUE(logged("layout \"cached.csb\": byte 1: Invalid value."));
}

TEST_F(Layout, ATimelineOfTheFileMovesATreeOfTheFile) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    stepFrames(1);
    Node* root = LayoutLoader::createNode("tree.csb");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    ActionTimeline* timeline = LayoutLoader::createTimeline("tree.csb");
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getDuration(), 30);
    // Two calls share the parsed file but not the timeline, since each one holds its own play
    // position.
    EXPECT_NE(LayoutLoader::createTimeline("tree.csb"), timeline) << "a new one each call";

    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, false);
    Node* count = root->getChildByName("Gun")->getChildByName("count");
    EXPECT_EQ(count->getOpacity(), 255);
    // A step is a sixtieth of a second, so 30 steps are half a second and, at 30 frames a second,
    // 15 of the 30 frames. Opacity is then near 127.5, hence the tolerance of 1.
    stepFrames(30); // the file's 30 frames a second: half way
    EXPECT_NEAR(count->getOpacity(), 128, 1);
    stepFrames(30);
    EXPECT_EQ(count->getOpacity(), 0);
}

TEST_F(Layout, AMissingFileGivesNullAndOneLine) {
    EXPECT_EQ(LayoutLoader::createNode("nowhere.csb"), nullptr);
    EXPECT_EQ(LayoutLoader::createTimeline("nowhere.csb"), nullptr);
    // One line for each of the two calls: a failed load is reported again when the file is asked
    // for again.
    EXPECT_EQ(countLogged("layout \"nowhere.csb\""), 2);
}

namespace {

// A document around the given root children and timeline tracks.
std::string layout(const std::string& children, const std::string& tracks = "",
                   int duration = 100) {
    // Both fragments are pasted in as raw JSON lists, so they may be empty, hold several entries
    // or be broken on purpose. The text before the children is 79 bytes long, and the byte offset
    // expected for the half character further down counts from it: changing this prefix moves that
    // offset.
    return R"({"format": "vantu-layout", "version": 1, "root": {"type": "Node", "children": [)" +
           children + R"(]}, "timeline": {"duration": )" + std::to_string(duration) +
           R"(, "tracks": [)" + tracks + "]}}";
}

const std::string kBox = R"({"type": "Node", "name": "box"})";

// Gives a chain of depth nodes: 1 is a single node, 3 is a node inside two others. Placed in
// layout(), the document's root adds one more level.
std::string nested(int depth) {
    std::string text;
    for (int i = 1; i < depth; ++i) {
        text += R"({"type": "Node", "children": [)";
    }
    text += R"({"type": "Node"})";
    for (int i = 1; i < depth; ++i) {
        text += "]}";
    }
    return text;
}

// The pointer of the node that many levels below the root, each the first child.
std::string deepPlace(int levels) {
    std::string place = "/root";
    for (int i = 0; i < levels; ++i) {
        place += "/children/0";
    }
    return place;
}

struct Malformed {
    const char* what;
    // A std::string and not a C string, because one case contains a NUL byte and would be cut off
    // there.
    std::string text;
    // A prefix is enough: it is looked for right after the file name, and what follows it in the
    // line is not checked.
    std::string place; // expected in the error line
};

} // namespace

TEST_F(Layout, RejectsAMalformedFileWithOneLineNamingThePlace) {
    // Text that fails as JSON is placed by byte offset, counted from 0; text that parses is placed
    // by the path to the member. In {"a": [1, 2,]} the closing bracket after the last comma is
    // byte 12. Of the 300 brackets the first is at byte 9, so byte 264 is the 256th, which with
    // the outer object makes level 257. A missing key is reported at the object that lacks it, an
    // unknown or bad one at the key itself.
    const Malformed cases[] = {
        {"empty text", "", "byte 0: "},
        {"syntax", R"({"a": [1, 2,]})", "byte 12: "},
        {"second document", R"({} {})", "byte 3: "},
        {"NUL byte", std::string("{\"format\"\0}", 11), "byte 9: a NUL byte"},
        {"UTF-8 cut short by the end", "{\"a\": \"\xf0", "byte 7: "},
        {"invalid UTF-8", "{\"format\": \"\xff\"}", "byte 12: "},
        {"not an object", "[]", "/: expected an object"},
        {"wrong format", R"({"format": "csb", "version": 1, "root": {"type": "Node"}})",
         "/format: "},
        {"wrong version", R"({"format": "vantu-layout", "version": 2, "root": {"type": "Node"}})",
         "/version: "},
        {"no root", R"({"format": "vantu-layout", "version": 1})", "/: missing \"root\""},
        {"unknown top key", R"({"format": "vantu-layout", "version": 1, "root": {"type": "Node"},
           "extra": 1})",
         "/extra: unknown key"},
        {"root not a Node",
         R"({"format": "vantu-layout", "version": 1, "root": {"type": "Sprite"}})",
         "/root/type: the root must be a Node"},
        {"unknown type", layout(R"({"type": "Slider"})"), "/root/children/0/type: unknown type"},
        {"missing type", layout(R"({"name": "x"})"), "/root/children/0: missing \"type\""},
        {"wrong value type", layout(kBox + "," + kBox + R"(, {"type": "Node", "position": [1]})"),
         "/root/children/2/position: expected [x, y]"},
        {"string for a number", layout(R"({"type": "Node", "rotation": "90"})"),
         "/root/children/0/rotation: expected a number"},
        {"huge number", layout(R"({"type": "Node", "position": [1e20, 0]})"),
         "/root/children/0/position: "},
        {"misspelt key", layout(R"({"type": "Node", "postion": [1, 2]})"),
         "/root/children/0/postion: unknown key for a Node"},
        {"key of another type", layout(R"({"type": "Node", "image": "a.png"})"),
         "/root/children/0/image: unknown key for a Node"},
        {"size on a sprite", layout(R"({"type": "Sprite", "size": [1, 1]})"),
         "/root/children/0/size: unknown key for a Sprite"},
        {"key twice", layout(R"({"type": "Node", "name": "a", "name": "b"})"),
         "/root/children/0/name: the key appears twice"},
        {"opacity out of range", layout(R"({"type": "Node", "opacity": 300})"),
         "/root/children/0/opacity: "},
        {"short colour", layout(R"({"type": "Node", "colour": [1, 2]})"),
         "/root/children/0/colour: "},
        {"slash in a name", layout(R"({"type": "Node", "name": "a/b"})"),
         "/root/children/0/name: "},
        {"image and frame", layout(R"({"type": "Sprite", "image": "a.png", "frame": "a"})"),
         "/root/children/0/frame: "},
        {"bar without image", layout(R"({"type": "ProgressBar"})"),
         "/root/children/0: missing \"image\""},
        {"no such page",
         layout(R"({"type": "PageView", "page": 1, "children": [{"type": "Panel"}]})"),
         "/root/children/0/page: no page 1"},
        {"bad image source", layout(R"({"type": "Button", "imageSource": "web"})"),
         "/root/children/0/imageSource: "},
        {"children not an array", layout(R"({"type": "Node", "children": {}})"),
         "/root/children/0/children: "},
        {"nodes too deep", layout(nested(64)), deepPlace(64) + ": nodes nest deeper than 64"},
        {"JSON too deep", R"({"root": )" + std::string(300, '['), "byte 264: "},
        {"timeline without duration",
         R"({"format": "vantu-layout", "version": 1, "root": {"type": "Node"},
           "timeline": {"tracks": []}})",
         "/timeline: missing \"duration\""},
        {"fps zero",
         R"({"format": "vantu-layout", "version": 1, "root": {"type": "Node"},
           "timeline": {"duration": 1, "fps": 0}})",
         "/timeline/fps: "},
        {"track of a missing node", layout(kBox, R"({"node": "box/lid", "property": "position",
                         "keyframes": [{"frame": 0, "value": [0, 0]}]})"),
         "/timeline/tracks/0/node: no node \"box/lid\" in this layout"},
        {"empty name in a path", layout(kBox, R"({"node": "box/", "property": "rotation",
                         "keyframes": [{"frame": 0, "value": 0}]})"),
         "/timeline/tracks/0/node: an empty name"},
        {"unknown property", layout(kBox, R"({"node": "box", "property": "skew",
                         "keyframes": [{"frame": 0, "value": 0}]})"),
         "/timeline/tracks/0/property: unknown property"},
        {"no keyframes",
         layout(kBox, R"({"node": "box", "property": "rotation", "keyframes": []})"),
         "/timeline/tracks/0/keyframes: "},
        {"duplicate frames", layout(kBox, R"({"node": "box", "property": "rotation", "keyframes": [
                         {"frame": 10, "value": 0}, {"frame": 5, "value": 1},
                         {"frame": 10, "value": 2}]})"),
         "/timeline/tracks/0/keyframes/2/frame: frame 10 already has a keyframe"},
        {"frame past the duration", layout(kBox, R"({"node": "box", "property": "rotation",
                         "keyframes": [{"frame": 101, "value": 0}]})"),
         "/timeline/tracks/0/keyframes/0/frame: "},
        {"negative frame", layout(kBox, R"({"node": "box", "property": "rotation",
                         "keyframes": [{"frame": -1, "value": 0}]})"),
         "/timeline/tracks/0/keyframes/0/frame: "},
        {"value of the wrong kind", layout(kBox, R"({"node": "box", "property": "visible",
                         "keyframes": [{"frame": 0, "value": 1}]})"),
         "/timeline/tracks/0/keyframes/0/value: expected true or false"},
        {"unknown ease", layout(kBox, R"({"node": "box", "property": "rotation",
                         "keyframes": [{"frame": 0, "value": 0, "ease": "bounce"}]})"),
         "/timeline/tracks/0/keyframes/0/ease: "},
        {"two tracks for one property",
         layout(kBox,
                R"({"node": "box", "property": "opacity", "keyframes": [{"frame": 0, "value": 0}]},
                        {"node": "box", "property": "opacity", "keyframes": [{"frame": 1, "value": 9}]})"),
         "/timeline/tracks/1/property: a second track"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the lines of earlier rows would count and index 0 would be the wrong line.
        clearLog();
        // Counting live objects catches a tree that was partly built and left behind, which a null
        // result alone would hide.
        const int64_t live = Ref::liveCount();
        EXPECT_EQ(LayoutLoader::createNodeFromText(c.text, "bad.csb"), nullptr);
        EXPECT_EQ(Ref::liveCount(), live) << "nothing is built from a bad file";
        // The timeline load refuses the same text even when the fault is in the nodes, so a file
        // is accepted or refused as a whole.
        EXPECT_EQ(LayoutLoader::createTimelineFromText(c.text, "bad.csb"), nullptr);
        ASSERT_EQ(logLines().size(), 2u) << "one line per load";
        EXPECT_NE(logLines()[0].find("layout \"bad.csb\": " + c.place), std::string::npos)
            << logLines()[0];
    }
}

TEST_F(Layout, AMalformedFileOnDiskNamesTheFileAndLoadsNothing) {
    // The well-formed box comes first, so the bad node is child 1 and the index in the line has to
    // follow.
    write("broken.csb", layout(kBox + R"(, {"type": "Node", "position": "left"})"));
    EXPECT_EQ(LayoutLoader::createNode("broken.csb"), nullptr);
    EXPECT_EQ(LayoutLoader::createTimeline("broken.csb"), nullptr);
    EXPECT_EQ(countLogged("layout \"broken.csb\": /root/children/1/position: "), 2);
}

TEST_F(Layout, AcceptsTheSmallestFileAndNodesAtTheDepthLimit) {
    Node* root = LayoutLoader::createNodeFromText(
        R"({"format": "vantu-layout", "version": 1, "root": {"type": "Node"}})", "small.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    // A file with no timeline section still gives a timeline, of duration 0, not null.
    ActionTimeline* timeline = LayoutLoader::createTimelineFromText(
        R"({"format": "vantu-layout", "version": 1, "root": {"type": "Node"}})", "small.csb");
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getDuration(), 0);

    // The 63 nested nodes and the root make 64 levels, the most allowed. The rejected case above
    // uses nested(64), whose innermost node lies 64 levels below the root and is the one named
    // there.
    Node* deep = LayoutLoader::createNodeFromText(layout(nested(63)), "deep.csb");
    ASSERT_NE(deep, nullptr) << "the root and 63 levels below it are allowed";
    int depth = 1;
    for (Node* at = deep; at->getChildrenCount() > 0; at = at->getChildren().at(0)) {
        ++depth;
    }
    EXPECT_EQ(depth, 64);
}

// The reader keeps the first member of a key an object repeats, and the checks meet the repeat
// where the file has it: in every kind of object, after what comes before it, and however large
// the object or the repeated value.
TEST_F(Layout, RefusesAKeyGivenTwiceWhereTheFileHasIt) {
    // The first 17 members are distinct and valid for a Text, so the repeated name, the 18th, is
    // the first fault to be met. A limit on how many keys are compared could let it through in an
    // object this large.
    const std::string text17 =
        R"({"type": "Text", "name": "t", "position": [0, 0], "anchor": [0, 0], "size": [1, 1],
            "scale": 1, "rotation": 0, "opacity": 255, "colour": [1, 2, 3], "visible": true,
            "z": 0, "tag": 1, "children": [], "text": "x", "font": "f.fnt", "fontSize": 10,
            "align": "left", "name": "again"})";
    // A repeat is refused even when both values are equal, as with version. The first fault in
    // file order wins: a bad position before the repeat is reported in its place, and a repeat
    // before a bad sibling wins over that sibling. Repeats inside a repeated value raise no line
    // of their own. For the half character, 79 bytes precede the child and 26 more lead to the
    // backslash of the escape, which gives byte 105.
    const Malformed cases[] = {
        {"top level",
         R"({"format": "vantu-layout", "version": 1, "version": 1, "root": {"type": "Node"}})",
         "/version: the key appears twice"},
        {"timeline",
         R"({"format": "vantu-layout", "version": 1, "root": {"type": "Node"},
           "timeline": {"duration": 1, "fps": 60, "fps": 30}})",
         "/timeline/fps: the key appears twice"},
        {"track", layout(kBox, R"({"node": "box", "node": "box", "property": "rotation",
                         "keyframes": [{"frame": 0, "value": 0}]})"),
         "/timeline/tracks/0/node: the key appears twice"},
        {"keyframe", layout(kBox, R"({"node": "box", "property": "rotation",
                         "keyframes": [{"frame": 0, "value": 0, "frame": 1}]})"),
         "/timeline/tracks/0/keyframes/0/frame: the key appears twice"},
        {"type, the second no type", layout(R"({"type": "Node", "type": "Slider"})"),
         "/root/children/0/type: the key appears twice"},
        {"a repeated value with repeats of its own",
         layout(R"({"type": "Node", "name": "a", "name": {"x": [1, {"y": 1, "y": 2}], "x": 0}})"),
         "/root/children/0/name: the key appears twice"},
        {"a bad value before it", layout(R"({"type": "Node", "position": "left", "name": "a",
                                             "name": "b"})"),
         "/root/children/0/position: expected [x, y]"},
        {"an unknown key before it", layout(R"({"type": "Node", "postion": [1, 2], "name": "a",
                                                "name": "b"})"),
         "/root/children/0/postion: unknown key for a Node"},
        {"before a bad sibling", layout(R"({"type": "Node", "name": "a", "name": "b"},
                                           {"type": "Node", "rotation": "x"})"),
         "/root/children/0/name: the key appears twice"},
        {"after seventeen members", layout(text17), "/root/children/0/name: the key appears twice"},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         R"({"format": "vantu-layout", "version": 1, "root": {"type": "Node"}})",
         "byte 0: Invalid value."},
        {"half a character", layout(R"({"type": "Node", "name": "\udc00"})"),
         "byte 105: A \\u escape in string that is half a character."},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.what);
        clearLog();
        EXPECT_EQ(LayoutLoader::createNodeFromText(c.text, "bad.csb"), nullptr);
        ASSERT_EQ(logLines().size(), 1u) << "one line per load";
        EXPECT_NE(logLines()[0].find("layout \"bad.csb\": " + c.place), std::string::npos)
            << logLines()[0];
    }
}
