// The controls hint: shown over the sky on a new player's first run where there are keys, gone
// after its seconds or at the first press, never shown again; nothing of it on a phone.
#include "GamePlayTest.h"

#include "run/ControlsHint.h"

#include "engine/base/Config.h"
#include "engine/storage/StoredSettings.h"

using namespace engine;

namespace {

class ControlsHintTest : public GamePlayTest {
protected:
    void SetUp() override {
        GamePlayTest::SetUp();
        Config::getInstance().set(ControlsHint::kKeysSettingKey, "true");
    }
    void TearDown() override {
        Config::getInstance().set(ControlsHint::kKeysSettingKey, "false");
        GamePlayTest::TearDown();
    }

    // The run layer's hint, or null.
    ControlsHint* hint() const {
        for (Node* child : run_->getChildren()) {
            if (auto* found = dynamic_cast<ControlsHint*>(child))
                return found;
        }
        return nullptr;
    }
    static bool storedAsShown() {
        return StoredSettings::getInstance()->getBool(ControlsHint::kShownKey, false);
    }
};

} // namespace

TEST_F(ControlsHintTest, ANewPlayersFirstRunShowsItAndTheSecondDoesNot) {
    EXPECT_FALSE(storedAsShown());
    startQuietRun(MARINA);
    ASSERT_NE(hint(), nullptr);
    EXPECT_TRUE(hint()->isVisible());
    EXPECT_TRUE(storedAsShown()) << "once it shows, it is the player's";

    startQuietRun(MARINA);
    EXPECT_EQ(hint(), nullptr);
}

TEST_F(ControlsHintTest, ItStandsOverTheSkyClearOfTheRoadAndTheHudButtons) {
    // The highest road is LEKKI's, five lanes; obstacles stand on the lanes' ground lines.
    startQuietRun(LEKKI);
    ASSERT_NE(hint(), nullptr);
    Node* board = hint()->getBoard()->getChildByName("board");
    ASSERT_NE(board, nullptr);
    const Rect box = board->getBoundingBox();
    EXPECT_GT(box.getMinY(), VantuMan::kGroundY[4] + 100) << "above the top lane's obstacles";
    EXPECT_LT(box.getMaxX(), run_->getHudButtons().at(0)->getBoundingBox().getMinX());
    EXPECT_LE(box.getMaxY(), 1080);
}

TEST_F(ControlsHintTest, ItGoesAfterItsSecondsOrAtTheFirstPress) {
    startQuietRun(MARINA);
    ASSERT_NE(hint(), nullptr);
    stepSeconds(ControlsHint::kSeconds - 0.5);
    EXPECT_FALSE(hint()->isDismissed());
    stepSeconds(0.5 + ControlsHint::kFadeSeconds + 0.1);
    EXPECT_TRUE(hint()->isDismissed());
    EXPECT_FALSE(hint()->isVisible());

    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "a key" : "a touch");
        StoredSettings::getInstance()->setBool(ControlsHint::kShownKey, false);
        startQuietRun(MARINA);
        ASSERT_NE(hint(), nullptr);
        stepSeconds(1);
        if (byKey)
            pressKey(KeyCode::SPACE);
        else
            tap(Vec2(960, 300));
        EXPECT_TRUE(hint()->isDismissed());
        // The press goes on to the run: a tap's jump waits out the double-tap window.
        bool jumped = false;
        for (int i = 0; i < 30 && !jumped; ++i) {
            jumped = rider()->getState() == VantuMan::STATE_JUMP_RISE;
            stepFrames(1);
        }
        EXPECT_TRUE(jumped) << "the press still jumps";
        stepSeconds(ControlsHint::kFadeSeconds + 0.1);
        EXPECT_FALSE(hint()->isVisible());
    }
}

TEST_F(ControlsHintTest, WithoutKeysThereIsNoHintAndNothingIsStored) {
    Config::getInstance().set(ControlsHint::kKeysSettingKey, "false");
    startQuietRun(MARINA);
    EXPECT_EQ(hint(), nullptr);
    EXPECT_FALSE(storedAsShown());
}
