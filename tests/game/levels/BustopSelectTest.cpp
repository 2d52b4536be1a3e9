/*
 * Drives a district's bus-stop map through the director: it opens the map, touches pins or presses
 * keys, then steps time forward to see which scene runs. The fixture reads the map from its scene
 * and the pins from the shared BustopManager, which keeps them after the map has closed. Tests
 * that open several maps reset the director between them, and teardown puts back the static
 * settings of BustopSelect that a test may have changed.
 */
#include "LevelsTest.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "levels/BustopSelect.h"
#include "run/GamePlay.h"
#include "screens/LevelScene.h"

#include <string>
#include <vector>

using engine::KeyCode;

namespace {

// The map of a district opened as the level select opens it, its first frame drawn.
class BustopSelectTest : public LevelsTest {
protected:
    void SetUp() override {
        LevelsTest::SetUp();
        // Some tests install a factory that captures a local counter by reference. Left in place
        // after such a test, it would write to a variable that no longer exists, so TearDown
        // restores this copy.
        savedLevelSelect_ = BustopSelect::levelSelectFactory;
    }

    void TearDown() override {
        // The map closes (telling the manager) before the manager goes.
        director()->reset();
        bsManager = nullptr;
        BustopSelect::levelSelectFactory = savedLevelSelect_;
        BustopSelect::showBackButton = false;
        LevelsTest::TearDown();
    }

    // Leaves mapScene_ pointing at the new scene without owning it, so map() is meant for use only
    // while the director still holds that scene. Call director()->reset() before opening another
    // map.
    BustopSelect* openMap(LEVEL level) {
        mapScene_ = BustopSelect::createScene(level);
        director()->runWithScene(mapScene_);
        stepFrames(1);
        return map();
    }

    // Looks in mapScene_ and not in the running scene, so it still finds the map when another
    // scene has been pushed over it.
    BustopSelect* map() const {
        return dynamic_cast<BustopSelect*>(mapScene_->getChildren().at(0));
    }

    // The first layer of the running scene, once no transition is in between.
    template <typename T> T* runningLayer() const {
        engine::Scene* running = director()->getRunningScene();
        if (!running || running->getChildren().empty()) {
            return nullptr;
        }
        // A first child of another type gives null as well, so a null result means "not this
        // screen", not necessarily "no screen".
        return dynamic_cast<T*>(running->getChildren().at(0));
    }

    std::vector<int> enabledStops() const {
        std::vector<int> stops;
        for (Bustop* pin : BustopManager::getInstance()->getBustops()) {
            // The manager's pins can outlast a map, so only those attached to the open map count.
            // The result keeps the manager's order.
            if (pin->getParent() == map() && pin->isEnabled()) {
                stops.push_back(pin->getTag());
            }
        }
        return stops;
    }

    // Does not check that the pin is enabled, which lets a test press a stop not yet reached. The
    // position is copied once, so press and release land on the same point.
    void pressPin(int index) {
        const engine::Vec2 at = BustopManager::getInstance()->getBustop(index)->getPosition();
        touchDown(at);
        stepFrames(1);
        touchUp(at);
    }

    engine::Scene* mapScene_ = nullptr;
    std::function<engine::Scene*()> savedLevelSelect_;
};

} // namespace

TEST_F(BustopSelectTest, ShowsTheDistrictsPictureCentredUnderItsPins) {
    const struct {
        LEVEL level;
        const char* picture;
    } maps[] = {{MARINA, "marina.jpg"},
                {MUSHIN, "mushin.jpg"},
                {LERE, "lere_bridge.jpg"},
                {LEKKI, "lekki.jpg"}};
    for (const auto& [level, mapPicture] : maps) {
        SCOPED_TRACE(LevelManager::levelNames[level]);
        // Without this, the log line checked below could come from an earlier round.
        clearLog();
        BustopSelect* screen = openMap(level);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(LevelManager::getInstance()->getCurrentLevel(), level);
        EXPECT_TRUE(logged("BUSTOP LEVEL:: " + std::to_string(level)));

        auto* picture = dynamic_cast<engine::Sprite*>(screen->getMapPicture());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getParent(), screen);
        ASSERT_NE(picture->getTexture(), nullptr) << "the picture did not load";
        EXPECT_TRUE(picture->getTexture()->getPath().ends_with(mapPicture))
            << picture->getTexture()->getPath();
        EXPECT_FLOAT_EQ(picture->getPosition().x, 960);
        EXPECT_FLOAT_EQ(picture->getPosition().y, 540);
        // The picture is at 1 and the pins at 2, so the pins draw over it.
        EXPECT_EQ(picture->getLocalZOrder(), 1);

        const std::vector<std::string>& names = LevelManager::bustopNames[level];
        BustopManager* pins = BustopManager::getInstance();
        ASSERT_EQ(pins->getBustops().size(), names.size());
        for (Bustop* pin : pins->getBustops()) {
            EXPECT_EQ(pin->getParent(), screen) << pin->getName();
            EXPECT_EQ(pin->getLocalZOrder(), 2) << pin->getName();
        }
        director()->reset();
    }
}

TEST_F(BustopSelectTest, OffersTheStopsReachedAndBouncesTheFurthest) {
    // Keep the fresh-install rows ahead of rows that save: nothing in the loop removes stored
    // progress.
    const struct {
        LEVEL level;
        int saved; // -1: a fresh install
        std::vector<int> enabled;
    } cases[] = {
        {MARINA, -1, {0}},
        {LEKKI, -1, {0}},
        {MARINA, 5, {0, 1, 2, 3, 4, 5}},
        {LERE, 6, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << LevelManager::levelNames[c.level] << " " << c.saved);
        if (c.saved >= 0) {
            storeProgress(c.level, c.saved);
        }
        openMap(c.level);
        EXPECT_EQ(enabledStops(), c.enabled);
        // The lists ascend, so the last entry is the furthest stop: {0, 1, 2, 3, 4, 5} gives 5.
        const int furthest = c.enabled.back();
        // The scales are read half a second into the bounce, when the furthest pin should be
        // within 0.03 of 1.5. Another delay could catch it at another size.
        stepSeconds(0.5);
        for (Bustop* pin : BustopManager::getInstance()->getBustops()) {
            EXPECT_NEAR(pin->getScale(), pin->getTag() == furthest ? 1.5f : 1.0f, 0.03f)
                << pin->getName();
            // With 5 saved in MARINA, pins 0 to 5 use the first picture and pins 6 to 8 the
            // second.
            EXPECT_EQ(pin->getNormalTextureName(),
                      pin->getTag() <= furthest ? "bus_stop_pin.png" : "bus_stop_pin2.png")
                << pin->getName();
        }
        director()->reset();
    }
}

TEST_F(BustopSelectTest, PressingAPinShowsLoadingAndStartsTheRunAfterASecondAndAHalf) {
    storeProgress(MARINA, 3);
    BustopSelect* screen = openMap(MARINA);
    LevelManager* catalogue = LevelManager::getInstance();
    // Set to true first, so that the false expected below can only come from the press.
    catalogue->setShowBustopBoard(true);

    pressPin(2);
    EXPECT_EQ(catalogue->getCurrentBustop(), 2);
    EXPECT_FALSE(catalogue->getShowBustopBoard());
    EXPECT_TRUE(logged("BUSTOP PRESSED Barracks"));
    ASSERT_NE(screen->getInfoNode(), nullptr);
    EXPECT_TRUE(screen->getInfoNode()->isVisible());
    EXPECT_EQ(screen->getNotificationText()->getString(), "LOADING....");

    // This stops just short of the 1.5 s delay, so the map must still be running. The next step
    // brings the total to 1.95 s, past the delay and the fade, which ends at about 1.75 s.
    stepSeconds(1.4);
    EXPECT_EQ(director()->getRunningScene(), mapScene_);
    EXPECT_TRUE(screen->getInfoNode()->isVisible()) << "the toast stays while the run loads";
    stepSeconds(0.2 + 0.35); // the 0.25 s fade
    auto* run = runningLayer<GamePlay>();
    ASSERT_NE(run, nullptr) << "the run scene did not replace the map";
    EXPECT_EQ(catalogue->getCurrentBustop(), 2);
    // A depth of 1 shows that the run replaced the map; the back key pushes instead and leaves 2.
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    // The map is gone; its positions with it, the pins stay for the run.
    EXPECT_TRUE(BustopManager::getInstance()->getPositions().empty());
    EXPECT_EQ(BustopManager::getInstance()->getBustops().size(), 9u);
}

TEST_F(BustopSelectTest, APinNotReachedYetStartsNothing) {
    openMap(MUSHIN);
    // No progress is stored for MUSHIN, so only stop 0 is open and pin 1 is the first closed one.
    pressPin(1);
    // Longer than the 1.5 s loading delay, so a run started by mistake would have shown up.
    stepSeconds(2);
    EXPECT_FALSE(logged("BUSTOP PRESSED"));
    EXPECT_EQ(director()->getRunningScene(), mapScene_);
    EXPECT_FALSE(map()->getInfoNode()->isVisible());
}

TEST_F(BustopSelectTest, BackAndBackspacePushTheLevelSelectOverTheMap) {
    for (KeyCode key : {KeyCode::BACK, KeyCode::BACKSPACE}) {
        SCOPED_TRACE(static_cast<int>(key));
        openMap(LERE);
        pressKey(key);
        // A 0.3 s fade.
        stepSeconds(0.2);
        // At 0.2 s the fade is still in progress and the level select is not yet the running
        // scene; at 0.4 s it is.
        EXPECT_EQ(runningLayer<LevelScene>(), nullptr);
        stepSeconds(0.2);
        ASSERT_NE(runningLayer<LevelScene>(), nullptr);
        EXPECT_EQ(director()->getSceneStackSize(), 2u) << "the map stays underneath";
        director()->popScene();
        stepSeconds(0.1);
        // Comparing with the same pointer shows that the map was kept and not built again.
        EXPECT_EQ(director()->getRunningScene(), mapScene_);
        director()->reset();
    }
}

TEST_F(BustopSelectTest, ItsBackButtonWhereShownDoesWhatTheBackKeyDoes) {
    int made = 0;
    // Counts the calls and returns a bare scene, which is enough to be pushed without building the
    // real level select.
    BustopSelect::levelSelectFactory = [&made] {
        ++made;
        return engine::Scene::create();
    };
    openMap(MARINA);
    EXPECT_EQ(map()->getBackButton(), nullptr) << "the phone's map has none";
    director()->reset();

    // Must be set before the map is opened; the one opened above with the flag off has no button.
    BustopSelect::showBackButton = true;
    openMap(MARINA);
    engine::Node* back = map()->getBackButton();
    ASSERT_NE(back, nullptr);
    // In the top left corner, where the level select and the settings have theirs, over the
    // map and its pins.
    EXPECT_LT(back->getPositionX(), 200);
    EXPECT_GT(back->getPositionY(), 900);
    EXPECT_GT(back->getLocalZOrder(), BustopManager::getInstance()->getBustop(0)->getLocalZOrder());
    tap(back->getPosition());
    // Checked before any further time is stepped: the tap itself makes the scene, exactly once.
    // The 0.4 s that follows covers the fade.
    EXPECT_EQ(made, 1);
    stepSeconds(0.4);
    EXPECT_EQ(director()->getSceneStackSize(), 2u) << "over the map, as the back key puts it";
    // The tap on the button must not reach a pin as well.
    EXPECT_EQ(countLogged("BUSTOP PRESSED"), 0);
}

TEST_F(BustopSelectTest, OtherKeysLeaveTheMap) {
    int made = 0;
    BustopSelect::levelSelectFactory = [&made] {
        ++made;
        return engine::Scene::create();
    };
    openMap(MARINA);
    for (KeyCode key : {KeyCode::SPACE, KeyCode::UP_ARROW, KeyCode::ENTER, KeyCode::P}) {
        pressKey(key);
    }
    stepSeconds(0.5);
    // The counter also catches a level select that was made but never became the running scene.
    EXPECT_EQ(made, 0);
    EXPECT_EQ(director()->getRunningScene(), mapScene_);
}

TEST_F(BustopSelectTest, ReopeningAnotherDistrictRebuildsItsPins) {
    // Progress saved for MARINA must not open stops in MUSHIN, where only stop 0 is expected
    // below.
    storeProgress(MARINA, 2);
    openMap(MARINA);
    director()->reset();
    openMap(MUSHIN);
    BustopManager* pins = BustopManager::getInstance();
    ASSERT_EQ(pins->getBustops().size(), 6u);
    EXPECT_EQ(pins->getBustop(0)->getName(), "Isolo");
    EXPECT_EQ(enabledStops(), std::vector<int>{0});
    // Closing a map empties the positions, so six here means that none of MARINA's nine were
    // carried over.
    EXPECT_EQ(pins->getPositions().size(), 6u);
}
