/*
 * Runs a GameHUD inside headless scenes and checks its link to the host and its notification
 * overlay. Creating the HUD registers its message handlers under the group "GameHUD"; a message
 * received by HostBridge then reaches UserProfile through them, and they go when the HUD's scene
 * is replaced. The profile objects are singletons shared by all tests here, so the fixture resets
 * them on both sides of each one.
 */
#include "run/GameHUD.h"

#include "engine/base/Config.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/HostBridge.h"
#include "online/TabrelProfileManager.h"
#include "online/UserProfile.h"
#include "support/HeadlessTest.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class GameHUDTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // A loopback address, so a request built from this base stays on the machine.
        Config::getInstance().set("tabrel.baseUrl", "http://127.0.0.1:9/");
        UserProfile::resetForTests();
        TabrelProfileManager::resetForTests();
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        UserProfile::resetForTests();
        TabrelProfileManager::resetForTests();
    }
};

TEST_F(GameHUDTest, RegistersTheSceneBaseHandlersUnderGameHUD) {
    GameHUD* hud = GameHUD::create();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->getSelectorGroup(), "GameHUD");
    for (const char* message : {"registerDevice", "getPlayGameUserInfo", "setUserAgent"}) {
        EXPECT_TRUE(host::HostBridge::hasHandler("GameHUD", message)) << message;
    }
    // Nothing of its own: the scene base's overlay, hidden.
    ASSERT_EQ(hud->getChildrenCount(), 1u);
    EXPECT_EQ(hud->getChildren().at(0), hud->getInfoNode());
    EXPECT_FALSE(hud->getInfoNode()->isVisible());
}

TEST_F(GameHUDTest, AnswersTheHostWhileItsRunSceneRunsAndUnregistersWhenItGoes) {
    Scene* run = Scene::create();
    run->addChild(Layer::create());
    run->addChild(GameHUD::create());
    director()->runWithScene(run);
    stepFrames(1);
    UserProfile::getInstance();
    host::HostBridge::receive(
        R"({"calling_method_name":"setUserAgent","calling_method_params":{"user-agent":"hud/1"}})");
    // The user agent is read only after two more frames, so the test does not demand that
    // receive() has its effect at once.
    stepFrames(2);
    EXPECT_EQ(UserProfile::getInstance()->getUserAgent(), "hud/1");

    Scene* results = Scene::create();
    results->addChild(Layer::create());
    director()->replaceScene(results);
    // The director needs frames to swap the scenes; the old one, and the HUD with it, has gone
    // only after they have run.
    stepFrames(2);
    EXPECT_FALSE(host::HostBridge::hasHandler("GameHUD", "setUserAgent"));
}

TEST_F(GameHUDTest, ToastsOverTheRun) {
    Scene* run = Scene::create();
    GameHUD* hud = GameHUD::create();
    run->addChild(hud);
    director()->runWithScene(run);
    stepFrames(1);
    hud->showNotification("HELMET ON");
    EXPECT_TRUE(hud->getInfoNode()->isVisible());
    // The overlay hides by itself: nothing is called between the two checks except the passing of
    // 1.1 seconds.
    stepSeconds(1.1);
    EXPECT_FALSE(hud->getInfoNode()->isVisible());
}

} // namespace
