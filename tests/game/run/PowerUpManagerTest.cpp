/*
 * Creates road pickups from a picture name and a power-up id, and checks that the id is kept both
 * as the node's tag and as its own value. The picture only decides the texture and size: a missing
 * one still gives a usable, tagged node.
 */
#include "run/PowerUpManager.h"

#include "support/HeadlessTest.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

struct PickupCase {
    const char* picture;
    POWERUP id;
};

class PowerUpManagerPictures : public HeadlessTest,
                               public ::testing::WithParamInterface<PickupCase> {};

TEST_P(PowerUpManagerPictures, ShowsItsPictureAndIsTaggedWithItsPowerUp) {
    PowerUpManager* pickup = PowerUpManager::create(GetParam().picture, GetParam().id);
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->getTag(), GetParam().id);
    EXPECT_EQ(pickup->getPowerupID(), GetParam().id);
    EXPECT_EQ(pickup->getFilename(), GetParam().picture);
    EXPECT_NE(pickup->getTexture(), nullptr);
    EXPECT_GT(pickup->getContentSize().width, 0);
}

// The names are file names and must match exactly, including the space in the last one.
INSTANTIATE_TEST_SUITE_P(RoadPictures, PowerUpManagerPictures,
                         ::testing::Values(PickupCase{"helmet.png", POWERUP_HELMET},
                                           PickupCase{"gun.png", POWERUP_GUN},
                                           PickupCase{"grenade.png", POWERUP_GRENADE},
                                           PickupCase{"super speed.png", POWERUP_SUPER_SPEED}));

using PowerUpManagerTest = HeadlessTest;

TEST_F(PowerUpManagerTest, AMissingPictureGivesAnEmptyPickupStillTagged) {
    // Emptied first, so that the count below covers only this creation: the missing picture must
    // be reported exactly once.
    clearLog();
    PowerUpManager* pickup = PowerUpManager::create("no such pickup.png", POWERUP_HELMET);
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->getTexture(), nullptr);
    EXPECT_EQ(pickup->getContentSize().width, 0);
    EXPECT_EQ(pickup->getTag(), POWERUP_HELMET);
    EXPECT_EQ(countLogged("no such pickup.png"), 1);
}
