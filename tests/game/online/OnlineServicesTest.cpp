/*
 * Checks what the game-services and social wrappers do when there is nothing to talk to, and which
 * host method a like reaches. GPGSManager keeps its connection in a static pointer, so a test that
 * sets it must clear it again, while the fixture's host records the calls that the social tests
 * count.
 */
#include "gameservices/AndroidPlatformConfiguration.h"
#include "gameservices/GameServices.h"
#include "host/StaticMethods.h"
#include "online/FBManager.h"
#include "online/GPGSManager.h"
#include "support/HeadlessTest.h"

using OnlineServicesTest = HeadlessTest;

TEST_F(OnlineServicesTest, GameServicesDoNothingWithoutAConnection) {
    ASSERT_EQ(GPGSManager::gameServices, nullptr);
    gpg::AndroidPlatformConfiguration configuration;
    GPGSManager::InitServices(configuration);
    GPGSManager::UnlockAchievement("CgkI0000000000000A");
    GPGSManager::ShowLeaderboard("CgkI0000000000000B");
    GPGSManager::SubmitHighScore(1234, "CgkI0000000000000B");
    EXPECT_FALSE(logged("Achievement unlocked"));
    EXPECT_EQ(GPGSManager::gameServices, nullptr);
    EXPECT_FALSE(GPGSManager::isSignedIn);
}

TEST_F(OnlineServicesTest, AnUnauthorizedConnectionUnlocksNothing) {
    gpg::GameServices services;
    GPGSManager::gameServices = &services;
    GPGSManager::UnlockAchievement("CgkI0000000000000A");
    // The services object lives on this test's stack, so the static pointer must not outlive it.
    GPGSManager::gameServices = nullptr;
    EXPECT_FALSE(logged("Achievement unlocked"));
}

TEST_F(OnlineServicesTest, LikeCallsTheHostsFbLike) {
    FBManager* social = FBManager::getInstance();
    social->init();
    social->login();
    social->logout();
    social->like();
    // Exactly one call: init, login and logout must not reach the host.
    ASSERT_EQ(host().calls().size(), 1u);
    EXPECT_EQ(host().calls()[0].cls, host::kActivityClass);
    EXPECT_EQ(host().calls()[0].name, "fbLike");
    EXPECT_EQ(host().calls()[0].signature, "()V");
    EXPECT_TRUE(host().calls()[0].args.empty());
}

TEST_F(OnlineServicesTest, LikeIsSkippedWhenTheHostLacksIt) {
    host().removeMethod({host::kActivityClass, "fbLike", "()V"});
    FBManager::getInstance()->like();
    // A second like must be as quiet as the first.
    FBManager::getInstance()->like();
    EXPECT_TRUE(host().calls().empty());
}
