// The real program in a real window (an X server of the test's own, Xvfb), played with real X
// input from xdotool as a PC player plays it: Escape in a run and a click on Leave run, the main
// menu's quit question, the bus-stop map's back button, the store's page arrows and a refused
// and a successful purchase. Skipped where Xvfb or xdotool is
// missing (scripts/deps installs both).
#include "ProgramFolderTest.h"
#include "StoredEconomy.h"
#include "XWindowSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The window's size; the design's 1920 x 1080 points fill it.
constexpr int kWindowWidth = 1280, kWindowHeight = 720;

class WindowedControlsTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        std::string why;
        if (!XWindowSession::available(why))
            GTEST_SKIP() << why;
        session_ = std::make_unique<XWindowSession>(file(""));
        ASSERT_TRUE(session_->startDisplay());
    }

    bool launch(const std::string& options) {
        return session_->launch(dataDir(), "--size " + std::to_string(kWindowWidth) + "x" +
                                               std::to_string(kWindowHeight) + " " + options);
    }

    // A left click on design point (x, y), y going up from the bottom.
    void click(float x, float y) {
        session_->click(static_cast<int>(x * kWindowWidth / 1920),
                        static_cast<int>((1080 - y) * kWindowHeight / 1080));
    }
    // Clicks until the program has printed text `times` times: a screen's buttons answer once
    // its entrance is over, which a loaded machine makes later.
    bool clickUntil(float x, float y, const std::string& text, int times = 1) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            click(x, y);
            if (session_->waitFor(text, times, 1))
                return true;
        }
        return false;
    }

    std::unique_ptr<XWindowSession> session_;
};

TEST_F(WindowedControlsTest, EscapeInARunAndAClickOnLeaveRun) {
    ASSERT_TRUE(launch("--start run:0:0")) << session_->output();
    ASSERT_TRUE(session_->waitFor("running scene: GamePlay")) << session_->output();
    session_->key("Escape");
    ASSERT_TRUE(session_->waitFor("desktop: paused", 1, 10)) << session_->output();
    EXPECT_TRUE(clickUntil(1195, 490, "desktop: left the run")) << session_->output();
    EXPECT_TRUE(session_->waitFor("running scene: LevelScene")) << session_->output();
}

TEST_F(WindowedControlsTest, TheMenuAsksBeforeQuittingByMouseAndKey) {
    ASSERT_TRUE(launch("--start menu")) << session_->output();
    ASSERT_TRUE(session_->waitFor("running scene: MainScene")) << session_->output();
    ASSERT_TRUE(clickUntil(1830, 1000, "desktop: asking before quitting")) // the red close button
        << session_->output();
    ASSERT_TRUE(clickUntil(1195, 490, "desktop: quit cancelled")) << session_->output(); // No
    session_->key("Escape");
    ASSERT_TRUE(session_->waitFor("desktop: asking before quitting", 2, 10)) << session_->output();
    EXPECT_TRUE(clickUntil(725, 490, "desktop: quit confirmed")) << session_->output(); // Yes
    EXPECT_EQ(session_->finish(), 0) << session_->output();
}

TEST_F(WindowedControlsTest, TheMapsBackButtonByMouse) {
    ASSERT_TRUE(launch("--start map:0")) << session_->output();
    ASSERT_TRUE(session_->waitFor("running scene: BustopSelect")) << session_->output();
    EXPECT_TRUE(clickUntil(80, 1005, "running scene: LevelScene")) << session_->output();
    EXPECT_EQ(session_->output().find("BUSTOP PRESSED"), std::string::npos) << session_->output();
}

TEST_F(WindowedControlsTest, TheStoresArrowsAndBuyButtonByMouse) {
    // The price of the grenade, before the first launch; the gun costs more.
    ASSERT_TRUE(stored_economy::giveCoins(dataDir(), VantuRiderAssets::kGrenadePrice));
    ASSERT_TRUE(launch("--start menu")) << session_->output();
    ASSERT_TRUE(session_->waitFor("running scene: MainScene")) << session_->output();
    ASSERT_TRUE(clickUntil(960, 278, "running scene: StoreScene")) << session_->output();
    // The store opens on the grenade; the next page is the gun's, which the coins cannot buy.
    // Its arrow and BUY pop in with the store's entrance: clicks are repeated until answered.
    ASSERT_TRUE(clickUntil(1565, 470, "store: page 2")) << session_->output();
    ASSERT_TRUE(clickUntil(1224, 265, "buy refused")) << session_->output();
    ASSERT_TRUE(clickUntil(355, 470, "store: page 1")) << session_->output();
    // The page slides into place before its BUY answers.
    ASSERT_TRUE(clickUntil(1224, 265, "store: bought grenade")) << session_->output();
    // Back to the menu, and quit from there.
    session_->key("Escape");
    ASSERT_TRUE(session_->waitFor("running scene: MainScene", 2)) << session_->output();
    session_->key("Escape");
    ASSERT_TRUE(session_->waitFor("desktop: asking before quitting")) << session_->output();
    EXPECT_TRUE(clickUntil(725, 490, "desktop: quit confirmed")) << session_->output();
    EXPECT_EQ(session_->finish(), 0) << session_->output();
    EXPECT_EQ(session_->output().find("buy refused more"), std::string::npos) << "one refusal";

    EXPECT_EQ(stored_economy::balance(dataDir(), VantuRiderAssets::kGrenade), 1);
    EXPECT_EQ(stored_economy::balance(dataDir(), VantuRiderAssets::kGun), 0);
    EXPECT_EQ(stored_economy::balance(dataDir(), VantuRiderAssets::kCoins), 0);
}

} // namespace
