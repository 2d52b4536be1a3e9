// The power-up keys 1, 2 and 3 (and the gamepad buttons the window maps to them): each does what
// a touch released on the HUD button in that slot does, and is refused where that touch is.
#include "GamePlayTest.h"

#include "engine/ui/Button.h"

using namespace engine;

namespace {

class PowerUpKeysTest : public GamePlayTest {
protected:
    static void give(const char* item, int amount) { store()->giveItem(item, amount); }
    static int stock(const char* item) { return store()->getItem(item); }

    // A LEKKI run with one of each power-up in stock (two grenades: one goes at the throw).
    void startStockedRun() {
        give("gun", 1);
        give("helmet", 1);
        give("grenade", 2);
        startQuietRun(LEKKI);
        stepFrames(1);
    }

    // The HUD button in a slot, tapped in its middle as a finger would.
    void tapSlot(size_t slot) {
        ui::Button* button = run_->getHudButtons().at(slot);
        const Size& size = button->getContentSize();
        tap(button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    }
};

} // namespace

TEST_F(PowerUpKeysTest, OneTwoAndThreeUseTheHudsPowerUpsFromTheTop) {
    struct Case {
        KeyCode key;
        POWERUP state;
        const char* item;
        int left; // in stock after the key
    };
    const Case cases[] = {
        {KeyCode::DIGIT_1, POWERUP_GUN, "gun", 0},
        {KeyCode::DIGIT_2, POWERUP_HELMET, "helmet", 0},
        {KeyCode::DIGIT_3, POWERUP_GRENADE, "grenade", 0}, // one chosen, one thrown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        startStockedRun();
        pressKey(c.key);
        EXPECT_EQ(rider()->getPowerUpState(), c.state);
        EXPECT_EQ(stock(c.item), c.left);
        for (const char* item : {"gun", "helmet", "grenade"}) {
            if (stock(item) > 0)
                store()->takeItem(item, stock(item)); // the next case starts from one of each
        }
    }
}

TEST_F(PowerUpKeysTest, AKeyIsRefusedWhereATouchOnItsButtonIs) {
    // Nothing in stock: no button shows in the slot, and the key does nothing.
    startQuietRun(LEKKI);
    stepFrames(1);
    pressKey(KeyCode::DIGIT_2);
    EXPECT_EQ(rider()->getPowerUpState(), POWERUP_NONE);
    EXPECT_EQ(stock("helmet"), 0);

    // A crash is ending the run: neither the touch nor the key takes a helmet any more.
    give("helmet", 3);
    startQuietRun(LEKKI);
    stepFrames(1);
    ASSERT_TRUE(run_->getHudButtons().at(1)->isVisible());
    placeObstacle(OBSTACLE_BARREL, rider()->getCurrentLane(), 500);
    for (int i = 0; i < 40 && !run_->isRunEnding(); ++i)
        stepFrames(1);
    ASSERT_TRUE(run_->isRunEnding());
    tapSlot(1);
    pressKey(KeyCode::DIGIT_2);
    EXPECT_EQ(stock("helmet"), 3);
    EXPECT_NE(rider()->getPowerUpState(), POWERUP_HELMET);
    EXPECT_FALSE(run_->usePowerUpSlot(1));
}

TEST_F(PowerUpKeysTest, TheRidersGateDoesNotCloseThemAsItDoesNotCloseTheButtons) {
    startStockedRun();
    pressKey(KeyCode::UP_ARROW);
    ASSERT_FALSE(run_->isTouchEnabled()) << "changing lane";
    pressKey(KeyCode::DIGIT_2);
    EXPECT_EQ(rider()->getPowerUpState(), POWERUP_HELMET);
    EXPECT_EQ(stock("helmet"), 0);
    // The helmet's button goes from the HUD in the next frame; its slot refuses after that.
    stepFrames(1);
    EXPECT_FALSE(run_->usePowerUpSlot(1));
    EXPECT_FALSE(run_->usePowerUpSlot(3)) << "no fourth slot";
}
