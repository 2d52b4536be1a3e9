/*
 * Drives the pins of a district map headlessly: it builds them with openMap, feeds touches and
 * simulated time, then checks pin state, log lines, stored settings and the running scene.
 * Progress has to be stored before openMap, because the pins take their enabled state from it
 * while they are built. Presses reach the tests through the static hooks on Bustop, which
 * hookRunScene fills and the base fixture clears around each test. Tests that open several maps
 * reset the director in between.
 */
#include "LevelsTest.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The map of a district with its pins placed, running.
class BustopTest : public LevelsTest {
protected:
    // The order matters: initBustops builds pins for whichever district is selected, so the level
    // comes first, and the pins must exist before they can be placed in the scene. The single
    // frame lets the director take up the scene before a test sends touches to it.
    BustopManager* openMap(LEVEL level) {
        LevelManager::getInstance()->setLevel(level);
        BustopManager* manager = BustopManager::getInstance();
        manager->initBustops();
        map_ = engine::Scene::create();
        manager->placeBustops(map_);
        director()->runWithScene(map_);
        stepFrames(1);
        return manager;
    }

    // Presses (touch-down only) the middle of the pin.
    void pressPin(int index) {
        // The pin is a direct child of the scene, so its position can serve as the touch point. No
        // release is sent, because the pin acts on touch-down; a test that needs the release sends
        // it itself.
        touchDown(BustopManager::getInstance()->getBustop(index)->getPosition());
        stepFrames(1);
    }

    // A stand-in for the run scene, counted when made.
    void hookRunScene() {
        // Both lambdas capture the fixture, so they must not outlive the test; TearDown clears
        // them through freshProcess.
        Bustop::runSceneFactory = [this] {
            ++runScenesMade_;
            runScene_ = engine::Scene::create();
            runScene_->addChild(engine::Layer::create());
            return runScene_;
        };
        Bustop::onOpenGame = [this](Bustop* pin) { openedBy_.push_back(pin->getName()); };
    }

    // Neither scene is retained here, so these pointers are usable only while the engine holds the
    // scene. openMap replaces map_ on each call.
    engine::Scene* map_ = nullptr;
    engine::Scene* runScene_ = nullptr;
    int runScenesMade_ = 0;
    // Names in the order the hook fired, so the size also tells how many runs were opened.
    std::vector<std::string> openedBy_;
};

// Returns tags, which equal the stop indexes, in list order: stored progress 5 gives {0, 1, 2, 3,
// 4, 5}.
std::vector<int> enabledStops(BustopManager* manager) {
    std::vector<int> stops;
    for (Bustop* pin : manager->getBustops()) {
        if (pin->isEnabled()) {
            stops.push_back(pin->getTag());
        }
    }
    return stops;
}

} // namespace

// With nothing stored the progress reads as 0, so only pin 0 is enabled. A disabled pin uses the
// second picture as its normal texture too, so the texture and the enabled state have to agree.
TEST_F(BustopTest, AFreshInstallOffersOnlyTheFirstStopOfEachDistrict) {
    for (LEVEL level : {MARINA, MUSHIN, LERE, LEKKI}) {
        SCOPED_TRACE(LevelManager::levelNames[level]);
        // The saved-stop line reads the same for each district, so an old one left in the log
        // would satisfy the check below.
        clearLog();
        BustopManager* manager = openMap(level);
        const std::vector<std::string>& names = LevelManager::bustopNames[level];
        // Asserted rather than expected, because the loop below indexes the pins by the names.
        ASSERT_EQ(manager->getBustops().size(), names.size());
        EXPECT_EQ(manager->getPositions().size(), names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            Bustop* pin = manager->getBustop(static_cast<int>(i));
            EXPECT_EQ(pin->getName(), names[i]);
            EXPECT_EQ(pin->getTag(), static_cast<int>(i));
            EXPECT_EQ(pin->isEnabled(), i == 0);
            EXPECT_EQ(pin->getNormalTextureName(),
                      i == 0 ? "bus_stop_pin.png" : "bus_stop_pin2.png");
            EXPECT_EQ(pin->getPressedTextureName(), "bus_stop_pin.png");
            EXPECT_EQ(pin->getDisabledTextureName(), "bus_stop_pin2.png");
            EXPECT_EQ(pin->getParent(), map_);
            EXPECT_EQ(pin->getLocalZOrder(), 2);
        }
        EXPECT_TRUE(logged("NO of BUSTOPS::: " + std::to_string(names.size())));
        EXPECT_TRUE(logged("SAVED BUSTOP:: 0"));
        director()->reset();
    }
}

TEST_F(BustopTest, PinsStandWhereTheMapDrawsTheirStops) {
    const struct {
        LEVEL level;
        int stop;
        float x, y;
    } cases[] = {
        {MARINA, 0, 1844.25f, 145.49f}, {MARINA, 8, 393.03f, 924.44f},
        {MUSHIN, 3, 1261.87f, 423.2f},  {LERE, 6, 229.51f, 851.25f},
        {LEKKI, 0, 169.99f, 97.99f},    {LEKKI, 13, 1586.1f, 960.64f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << LevelManager::levelNames[c.level] << " " << c.stop);
        BustopManager* manager = openMap(c.level);
        const engine::Vec2 position = manager->getBustop(c.stop)->getPosition();
        EXPECT_FLOAT_EQ(position.x, c.x);
        EXPECT_FLOAT_EQ(position.y, c.y);
        // The positions list runs parallel to the pins, so one index must give the same place in
        // both.
        EXPECT_FLOAT_EQ(manager->getPositions()[static_cast<size_t>(c.stop)]->getPosition().y, c.y);
        director()->reset();
    }
}

// The stored value is the index of the last stop reached and includes that stop: 5 enables pins 0
// to 5 and leaves 6 disabled.
TEST_F(BustopTest, StoredProgressEnablesEveryStopReachedAndBouncesTheLast) {
    storeProgress(MARINA, 5);
    BustopManager* manager = openMap(MARINA);
    EXPECT_EQ(enabledStops(manager), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(manager->getBustop(6)->getNormalTextureName(), "bus_stop_pin2.png");
    EXPECT_TRUE(logged("SAVED BUSTOP:: 5"));

    // The map asks the saved stop to bounce again: it still bounces once.
    manager->getBustop(5)->animate();
    // One bounce takes 0.5 s up to scale 1.5 and 0.5 s back to 1.0, so the samples at 0.5, 1.0 and
    // 1.5 s read 1.5, 1.0 and 1.5. The third sample shows that the bounce repeats.
    stepSeconds(0.5);
    for (Bustop* pin : manager->getBustops()) {
        EXPECT_NEAR(pin->getScale(), pin->getTag() == 5 ? 1.5f : 1.0f, 0.03f) << pin->getName();
    }
    EXPECT_EQ(manager->getBustop(5)->getNumberOfRunningActions(), 1u);
    stepSeconds(0.5);
    EXPECT_NEAR(manager->getBustop(5)->getScale(), 1.0f, 0.03f);
    stepSeconds(0.5);
    EXPECT_NEAR(manager->getBustop(5)->getScale(), 1.5f, 0.03f);
}

TEST_F(BustopTest, AnimateLeavesADisabledPinStill) {
    BustopManager* manager = openMap(MARINA);
    // Nothing is stored, so pin 3 is disabled and animate must not start an action on it.
    manager->getBustop(3)->animate();
    EXPECT_EQ(manager->getBustop(3)->getNumberOfRunningActions(), 0u);
}

TEST_F(BustopTest, ProgressAtTheStopCountEnablesEveryPin) {
    // The store accepts a value one past the last stop; there is no pin to bounce for it.
    storeProgress(MUSHIN, 6);
    BustopManager* manager = openMap(MUSHIN);
    EXPECT_EQ(enabledStops(manager), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (Bustop* pin : manager->getBustops()) {
        EXPECT_EQ(pin->getNumberOfRunningActions(), 0u) << pin->getName();
    }
}

TEST_F(BustopTest, RebuildingReleasesThePinsOfTheDistrictBefore) {
    BustopManager* manager = openMap(LEKKI);
    // Retained so that the count can still be read after the manager has let go of the pin; a bare
    // pointer would dangle by then.
    engine::RefPtr<Bustop> old = manager->getBustop(13);
    director()->reset(); // the map is gone; only the list and this test hold the pin
    EXPECT_EQ(old->getReferenceCount(), 2u);

    LevelManager::getInstance()->setLevel(LERE);
    manager->initBustops();
    EXPECT_EQ(old->getReferenceCount(), 1u);
    EXPECT_EQ(manager->getBustops().size(), 7u);
    EXPECT_FALSE(manager->getBustops().contains(old.get()));
    // LERE has pins 0 to 6, so 7 is the first index past the end. An index outside the list yields
    // null on either side.
    EXPECT_EQ(manager->getBustop(7), nullptr);
    EXPECT_EQ(manager->getBustop(-1), nullptr);
}

TEST_F(BustopTest, ClosingTheMapKeepsThePinsForTheRun) {
    BustopManager* manager = openMap(LERE);
    // Leaving the map drops the positions only; the seven pins stay in the manager's list.
    manager->onExit();
    EXPECT_TRUE(manager->getPositions().empty());
    EXPECT_EQ(manager->getBustops().size(), 7u);
}

TEST_F(BustopTest, WithoutADistrictThereAreNoPinsAndOneErrorLine) {
    // No level is set and initBustops is not called here, so the single error line shows that the
    // manager runs it on its own.
    BustopManager* manager = BustopManager::getInstance();
    EXPECT_TRUE(manager->getBustops().empty());
    EXPECT_EQ(countLogged("initBustops: no district selected"), 1);
}

TEST_F(BustopTest, SetScoreKeepsTheHigherValue) {
    const struct {
        int stored; // -1: nothing stored
        int score;
        int expected;
    } cases[] = {{-1, 40, 40}, {40, 25, 40}, {40, 40, 40}, {40, 90, 90}, {-1, -5, 0}};
    BustopManager* manager = openMap(MUSHIN);
    Bustop* pin = manager->getBustop(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " then " << c.score);
        // Scores are stored under the pin's name. Without the removal the 90 of the fourth case
        // would still be there for the fifth, which expects 0.
        engine::StoredSettings::getInstance()->remove("OlorunShogo");
        if (c.stored >= 0) {
            engine::StoredSettings::getInstance()->setInt("OlorunShogo", c.stored);
        }
        pin->setScore(c.score);
        EXPECT_EQ(pin->getScore(), c.expected);
        EXPECT_EQ(engine::StoredSettings::getInstance()->getInt("OlorunShogo", 0), c.expected);
    }
}

// The name alone is the storage key, so stop 2 of MARINA and stop 4 of LERE read and raise the
// same score: 70 set on one is seen by the other, which lifts it to 120.
TEST_F(BustopTest, BarracksSharesItsScoreAcrossDistricts) {
    BustopManager* manager = openMap(MARINA);
    ASSERT_EQ(manager->getBustop(2)->getName(), "Barracks");
    manager->getBustop(2)->setScore(70);
    director()->reset();

    manager = openMap(LERE);
    Bustop* barracks = manager->getBustop(4);
    ASSERT_EQ(barracks->getName(), "Barracks");
    EXPECT_EQ(barracks->getScore(), 70);
    barracks->setScore(120);
    EXPECT_EQ(engine::StoredSettings::getInstance()->getInt("Barracks", 0), 120);
    EXPECT_EQ(manager->getBustop(3)->getScore(), 0) << "Teslim Balogun has a score of its own";
}

TEST_F(BustopTest, PressingAnEnabledPinStartsARunFromItsStop) {
    hookRunScene();
    storeProgress(MARINA, 3);
    BustopManager* manager = openMap(MARINA);
    LevelManager* catalogue = LevelManager::getInstance();
    // Set beforehand so that finding it false afterwards proves the press cleared it.
    catalogue->setShowBustopBoard(true);

    pressPin(2);
    EXPECT_EQ(catalogue->getCurrentBustop(), 2);
    EXPECT_FALSE(catalogue->getShowBustopBoard());
    EXPECT_TRUE(logged("SET BUSTOP COUNT:: 2"));
    EXPECT_EQ(countLogged("BUSTOP PRESSED Barracks"), 1);
    // "LOADING...." at once, the run only after 1.5 s.
    EXPECT_EQ(openedBy_, std::vector<std::string>{"Barracks"});
    EXPECT_EQ(runScenesMade_, 0);
    touchUp(manager->getBustop(2)->getPosition());
    // Counted from the press, 1.4 s is short of the 1.5 s delay. At 1.6 s the run scene has been
    // made but the fade lasts until about 1.75 s, and at 1.95 s both are over.
    stepSeconds(1.4);
    EXPECT_EQ(runScenesMade_, 0);
    stepSeconds(0.2);
    EXPECT_EQ(runScenesMade_, 1);
    // Through a 0.25 s fade.
    EXPECT_NE(director()->getRunningScene(), runScene_);
    stepSeconds(0.35);
    EXPECT_EQ(director()->getRunningScene(), runScene_);
    // The pins outlive the map: the run reads the stop scores on them.
    EXPECT_EQ(manager->getBustops().size(), 9u);
}

TEST_F(BustopTest, SlidingOffAndBackOnAPinStartsOneRun) {
    hookRunScene();
    BustopManager* manager = openMap(LEKKI);
    const engine::Vec2 pin = manager->getBustop(0)->getPosition();
    touchDown(pin);
    stepFrames(1);
    // The pin picture is 60 by 90, so a shift of 400 both ways is well outside it.
    touchMove(pin + engine::Vec2(400, 400));
    stepFrames(1);
    touchMove(pin);
    stepFrames(1);
    touchUp(pin);
    stepFrames(1);
    // Sliding back onto the pin counts as a second press and is logged as one, yet it must not
    // open the game or schedule the run again.
    EXPECT_EQ(countLogged("BUSTOP PRESSED Lekki Phase 1"), 2);
    // Long enough for a second delayed start to show up as well, had one been scheduled.
    stepSeconds(2.5);
    EXPECT_EQ(runScenesMade_, 1);
    EXPECT_EQ(openedBy_.size(), 1u);
    EXPECT_EQ(director()->getRunningScene(), runScene_);
}

TEST_F(BustopTest, ADisabledPinIgnoresTouches) {
    hookRunScene();
    storeProgress(MARINA, 3);
    openMap(MARINA);
    // A value other than 0 and 4, so that both a reset and an accepted press would be noticed.
    LevelManager::getInstance()->setCurrentBusstopCount(1);
    pressPin(4);
    stepSeconds(2);
    EXPECT_EQ(LevelManager::getInstance()->getCurrentBustop(), 1);
    EXPECT_FALSE(logged("BUSTOP PRESSED"));
    EXPECT_TRUE(openedBy_.empty());
    EXPECT_EQ(runScenesMade_, 0);
}

TEST_F(BustopTest, WithoutARunSceneThePressIsLoggedAndTheMapStays) {
    // hookRunScene is not called, so the factory is null when the delay ends; the 2 s below reach
    // past that moment.
    openMap(MUSHIN);
    pressPin(0);
    stepSeconds(2);
    EXPECT_TRUE(logged("BUSTOP PRESSED Isolo"));
    EXPECT_EQ(countLogged("no run scene to start"), 1);
    EXPECT_EQ(director()->getRunningScene(), map_);
}
