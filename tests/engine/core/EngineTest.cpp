/*
 * Drives the whole engine through its reset paths and one hook between services. The first test
 * fills the scheduler, actions, events, sprite frames and textures from a running scene, then
 * expects reset to leave them all empty. The second passes options to resetForTests and reads back
 * which took effect and which stayed. The last follows a stored setting from the write-ahead log
 * into the database file across a scene change.
 */
#include "engine/core/Engine.h"

#include "engine/actions/ActionManager.h"
#include "engine/actions/MoveBy.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Clock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/storage/StoredSettings.h"
#include "support/HeadlessTest.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace engine;

namespace {

class EngineTest : public HeadlessTest {
protected:
    // Reads the bytes unchanged, in binary mode. A file that cannot be opened gives an empty
    // string, not an error.
    static std::string fileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

} // namespace

TEST_F(EngineTest, ResetEndsTheScenesAndEmptiesEveryServiceTheyFilled) {
    Engine& engine = Engine::instance();
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    stepFrames(1);
    Node* node = Node::create();
    scene->addChild(node);
    // No frame is stepped from here to the reset, so the half-second timer and the five-second
    // move are both still pending when it comes.
    node->schedule([](float) {}, "tick", 0.5f);
    node->runAction(MoveBy::create(5, {100, 0}));
    engine.events().addCustomEventListener("ping", [](EventCustom*) {});
    Image picture;
    // 2 × 2 pixels of 4 bytes each make the 16 bytes.
    picture.assign(2, 2, std::vector<uint8_t>(16, 255));
    Texture2D* texture = director()->getTextureCache()->addImage(picture, "picture");
    engine.spriteFrames().addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 2, 2)), "frame");
    // Without these two checks the zeros after the reset would also pass if nothing had been
    // registered.
    ASSERT_NE(engine.scheduler().timerCount(), 0u);
    ASSERT_NE(engine.actions().getNumberOfRunningActions(), 0u);

    // The test retains neither the scene nor the node, so their pointers must not be used after
    // this.
    engine.reset();

    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getSceneStackSize(), 0u);
    EXPECT_EQ(engine.scheduler().timerCount(), 0u);
    EXPECT_EQ(engine.actions().getNumberOfRunningActions(), 0u);
    EXPECT_EQ(engine.events().listenerCount(), 0u);
    EXPECT_EQ(engine.spriteFrames().size(), 0u);
    EXPECT_EQ(director()->getTextureCache()->size(), 0u);
    EXPECT_FALSE(Clock::isDriven()) << "no options: the real clock";
}

TEST_F(EngineTest, ResetAppliesTheClockAndTheFileSearchItIsGivenAndKeepsTheRest) {
    Engine::Options options;
    options.drivenClock = true;
    options.writablePath = dataDir() + "/elsewhere/";
    options.searchPaths = {{dataDir() + "/"}};
    options.searchResolutionsOrder = {{"sounds"}};
    Engine::resetForTests(options);
    EXPECT_TRUE(Clock::isDriven());
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), dataDir() + "/elsewhere/");
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(),
              std::vector<std::string>{dataDir() + "/"});
    // The entry was given as "sounds" and comes back with a closing slash.
    EXPECT_EQ(FileUtils::getInstance()->getSearchResolutionsOrder(),
              std::vector<std::string>{"sounds/"});
    EXPECT_EQ(StoredSettings::getInstance()->getFilePath(),
              dataDir() + "/elsewhere/settings.sqlite")
        << "the settings file follows the writable directory";

    // Empty options do not keep everything: the clock goes back to the real one, while the unset
    // search paths stay as the previous call left them.
    Engine::resetForTests({});
    EXPECT_FALSE(Clock::isDriven());
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(), std::vector<std::string>{dataDir() + "/"})
        << "unset options keep the file search as it is";
}

TEST_F(EngineTest, ASceneChangeCopiesTheSettingsLogIntoTheSettingsFile) {
    // Storage subscribes to the director's scene-change hook through the context: the value
    // reaches the database file itself, not only its write-ahead log.
    StoredSettings* settings = StoredSettings::getInstance();
    ASSERT_TRUE(settings->setString("probe", "written-before-the-scene-change"));
    const std::string file = settings->getFilePath();
    // SQLite keeps text as plain bytes, so searching the raw file finds the value once its page is
    // written there.
    ASSERT_EQ(fileText(file).find("written-before-the-scene-change"), std::string::npos)
        << "the write waits in the log until a checkpoint";

    director()->runWithScene(Scene::create());
    stepFrames(1);
    EXPECT_NE(fileText(file).find("written-before-the-scene-change"), std::string::npos);
}
