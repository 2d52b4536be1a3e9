// Every file the game names is found by the game's own file search and loads with the engine's
// loaders: pictures of the kind their name says, sheets with their pages, the explosion, the
// sounds, and the layouts, which load without a single error line and name only fonts that have
// a glyph for every character the file writes with them.
#include "AssetTest.h"

#include "engine/assets/BitmapFont.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AacDecoder.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutRoot.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The size test has to come first: the sizes are unsigned, so for a text shorter than the ending
// the subtraction would wrap to a huge offset and compare would throw. With "a.jpg" and ".jpg" the
// comparison starts at 5 - 4 = 1. Case counts, so ".JPG" does not match.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// GoogleTest takes only letters, digits and underscores in a parameter's name and needs each name
// once per suite, so the raw file name goes through paramName first.
std::string nameOf(const ::testing::TestParamInfo<std::string>& param) {
    return AssetTest::paramName(param.param);
}

// One fixture class for each table, because an instantiation feeds its values to every TEST_P of
// its fixture. Two tables sharing a class would run each other's tests.
class Pictures : public AssetTest, public ::testing::WithParamInterface<std::string> {};
class SpriteSheets : public AssetTest, public ::testing::WithParamInterface<std::string> {};
class ParticleEffects : public AssetTest, public ::testing::WithParamInterface<std::string> {};
class Sounds : public AssetTest, public ::testing::WithParamInterface<std::string> {};
class LayoutFiles : public AssetTest,
                    public ::testing::WithParamInterface<AssetCatalogue::LayoutFile> {};

} // namespace

TEST_P(Pictures, AreFoundAndDecodeAsTheKindTheirNameSays) {
    const std::string& name = GetParam();
    ASSERT_FALSE(FileUtils::getInstance()->fullPathForFilename(name).empty())
        << "picture \"" << name << "\" is not in " << resourcesRoot();
    // The raw bytes are checked apart from the decoding below, so a picture saved under the wrong
    // extension fails here even if the decoder would accept it.
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(name);
    if (endsWith(name, ".jpg")) {
        // The size test short-circuits, so the three marker bytes are indexed only when they
        // exist.
        bool jpeg = bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
        EXPECT_TRUE(jpeg) << "picture \"" << name << "\" is named .jpg but is not a JPEG";
    } else {
        // Any name that does not end in ".jpg" must hold a PNG. The comparison covers the full
        // eight-byte signature, and the size test before it keeps memcmp inside the buffer.
        bool png = bytes.size() > 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
        EXPECT_TRUE(png) << "picture \"" << name << "\" is not a PNG";
    }

    size_t mark = logMark();
    Texture2D* texture = director()->getTextureCache()->addImage(name);
    // This has to be an ASSERT, since the size checks below dereference the texture.
    ASSERT_NE(texture, nullptr) << "picture \"" << name
                                << "\" does not decode:" << errorsSince(mark);
    EXPECT_GT(texture->getPixelsWide(), 0) << name;
    EXPECT_GT(texture->getPixelsHigh(), 0) << name;
}

INSTANTIATE_TEST_SUITE_P(Game, Pictures, ::testing::ValuesIn(AssetCatalogue::pictures()), nameOf);

TEST_P(SpriteSheets, LoadWithTheirPageAndAddFrames) {
    const std::string& sheet = GetParam();
    ASSERT_FALSE(FileUtils::getInstance()->fullPathForFilename(sheet).empty())
        << "sprite sheet \"" << sheet << "\" is not in " << resourcesRoot();
    size_t mark = logMark();
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet))
        << "sprite sheet \"" << sheet << "\" was refused:" << errorsSince(mark);
    EXPECT_GT(SpriteFrameCache::getInstance()->size(), 0u)
        << "sprite sheet \"" << sheet << "\" has no frames";
    // Checked apart from the return value: a sheet that is accepted but logs an error on the way
    // still fails.
    EXPECT_TRUE(errorsSince(mark).empty())
        << "loading sprite sheet \"" << sheet << "\" logged errors:" << errorsSince(mark);
}

INSTANTIATE_TEST_SUITE_P(Game, SpriteSheets, ::testing::ValuesIn(AssetCatalogue::sheets()), nameOf);

TEST_P(ParticleEffects, LoadAndMoveWithTheirEmitter) {
    const std::string& effect = GetParam();
    size_t mark = logMark();
    ParticleSystem* system = ParticleSystem::create(effect);
    ASSERT_NE(system, nullptr) << "particle effect \"" << effect
                               << "\" was refused:" << errorsSince(mark);
    // Explosions are left where the obstacle was and scroll with the road by moving the node.
    EXPECT_NE(system->getPositionType(), ParticleSystem::PositionType::FREE)
        << "particle effect \"" << effect
        << "\": positionType 0 (free) leaves its particles behind when the road scrolls it";
    EXPECT_TRUE(errorsSince(mark).empty())
        << "particle effect \"" << effect << "\" logged errors:" << errorsSince(mark);
}

INSTANTIATE_TEST_SUITE_P(Game, ParticleEffects, ::testing::ValuesIn(AssetCatalogue::particles()),
                         nameOf);

// How each sound sounds is GameSoundsTest's; here: the game finds it where it looks.
TEST_P(Sounds, AreFoundByTheGamesSearchAndDecode) {
    const std::string& sound = GetParam();
    bool ok = false;
    // The flag and the emptiness test are both needed: a read can fail, or it can succeed on a
    // file of zero bytes, which leaves nothing to decode.
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(sound, &ok);
    ASSERT_TRUE(ok && !bytes.empty()) << "sound \"" << sound << "\" is not in " << resourcesRoot();
    PcmBuffer pcm;
    std::string error;
    std::string warning;
    // Only the return value decides. The warning text is collected because the call takes it, and
    // a warning alone does not fail the sound.
    EXPECT_TRUE(AacDecoder::decode(bytes.data(), bytes.size(), pcm, error, warning))
        << "sound \"" << sound << "\" does not decode: " << error;
}

INSTANTIATE_TEST_SUITE_P(Game, Sounds, ::testing::ValuesIn(AssetCatalogue::sounds()), nameOf);

// No sheets are added here and the log is only quoted in messages, so this test judges just
// whether the file parses into a tree and a timeline. Missing art is left to the next test.
TEST_P(LayoutFiles, LoadAsANodeTreeAndATimeline) {
    const std::string& file = GetParam().file;
    ASSERT_FALSE(FileUtils::getInstance()->fullPathForFilename(file).empty())
        << "layout \"" << file << "\" is not in " << resourcesRoot();
    size_t mark = logMark();
    Node* root = LayoutLoader::createNode(file);
    ASSERT_NE(root, nullptr) << "layout \"" << file << "\" was refused:" << errorsSince(mark);
    EXPECT_NE(dynamic_cast<LayoutRoot*>(root), nullptr)
        << "layout \"" << file << "\": its root is not marked with the file";
    EXPECT_NE(LayoutLoader::createTimeline(file), nullptr)
        << "layout \"" << file << "\": no timeline:" << errorsSince(mark);
}

// A picture, frame or font a layout names but the Resources lack is not a layout error: the
// caches log it and the screen shows a hole. Here it fails, naming the layout.
TEST_P(LayoutFiles, LoadAndPlayWithoutAnErrorAndWithAGlyphForEveryCharacter) {
    const std::string& file = GetParam().file;
    // Only the sheets the game has by then are added, not every one. A layout listed with LOGO
    // that uses a frame from the coin's sheet should therefore show up here as a missing frame.
    addSheets(GetParam().loaded); // a sheet that fails is its own test's failure

    Scene* scene = runningScene(); // before the loads: starting it drains the autorelease pool
    // The mark and the error count are both taken after the sheets and the scene are set up, so
    // that errors from those steps are not charged to the layout.
    size_t mark = logMark();
    long errorsBefore = Log::errorCount();
    Node* root = LayoutLoader::createNode(file);
    ASSERT_NE(root, nullptr) << "layout \"" << file << "\" was refused:" << errorsSince(mark);
    scene->addChild(root);
    ActionTimeline* timeline = LayoutLoader::createTimeline(file);
    ASSERT_NE(timeline, nullptr) << "layout \"" << file << "\": no timeline";
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, false);
    stepFrames(3); // updates and draws the tree on the null renderer

    // Faults are gathered into one string, each on its own line, so a single run lists every bad
    // label of the layout instead of stopping at the first.
    std::string faults;
    // No font is accepted only while the text is empty too. A named font must load even when the
    // text is empty, because code may write into that label later.
    auto checkText = [&faults](const std::string& where, const std::string& text,
                               const std::string& font) {
        if (font.empty()) {
            if (!text.empty()) {
                faults += "\n  " + where + " writes \"" + text + "\" with no font";
            }
            return;
        }
        std::shared_ptr<const BitmapFont> loaded = BitmapFont::load(font);
        if (!loaded) {
            faults += "\n  " + where + ": font \"" + font + "\" does not load";
            return;
        }
        std::string missing = missingGlyphs(*loaded, text);
        if (!missing.empty()) {
            faults += "\n  " + where + ": font \"" + font + "\" has no glyph for " + missing;
        }
    };
    // Acts as a stack shared by the recursive calls: a child's name is pushed before its visit and
    // popped after, so it always spells the way to the current node. The root's own name is never
    // on it.
    std::vector<std::string> path;
    // A std::function rather than auto, because the lambda calls itself and so needs a variable
    // whose type is already known.
    std::function<void(Node*)> visit = [&](Node* node) {
        std::string where = "\"" + (path.empty() ? std::string("(root)") : pathText(path)) + "\"";
        if (auto* text = dynamic_cast<ui::Text*>(node)) {
            checkText("label " + where, text->getString(), text->getFontName());
        }
        if (auto* button = dynamic_cast<ui::Button*>(node)) {
            checkText("button " + where + " title", button->getTitleText(),
                      button->getTitleFontName());
        }
        for (Node* child : node->getChildren()) {
            path.push_back(child->getName().empty() ? "(unnamed)" : child->getName());
            visit(child);
            path.pop_back();
        }
    };
    // The walk comes after the three frames, so it checks the texts as they stand once the
    // timeline has started playing.
    visit(root);

    EXPECT_TRUE(faults.empty()) << "layout \"" << file << "\":" << faults;
    // The count is read after the walk, so errors logged while checkText loads fonts are counted
    // as well.
    EXPECT_EQ(Log::errorCount(), errorsBefore)
        << "loading and playing layout \"" << file << "\" logged errors:" << errorsSince(mark);
}

INSTANTIATE_TEST_SUITE_P(Game, LayoutFiles, ::testing::ValuesIn(AssetCatalogue::layouts()),
                         [](const ::testing::TestParamInfo<AssetCatalogue::LayoutFile>& param) {
                             // nameOf takes a string parameter, while this table holds structs, so
                             // the file name is picked out here.
                             return AssetTest::paramName(param.param.file);
                         });
