/*
 * Checks how a projectile is set up by its kind: kind 1 gets the grenade picture, scale and turn
 * and starts hidden, while kind 7 gives a visible sprite with no texture.
 */
#include "run/Projectile.h"

#include "support/HeadlessTest.h"

#include <gtest/gtest.h>

using namespace engine;

using ProjectileTest = HeadlessTest;

TEST_F(ProjectileTest, AGrenadeWaitsHiddenAndTurnedWhereItWasMade) {
    Projectile* grenade = Projectile::createProjectile(Vec2(30, 40), 1);
    ASSERT_NE(grenade, nullptr);
    EXPECT_EQ(grenade->getKind(), 1);
    EXPECT_NE(grenade->getTexture(), nullptr) << "grenade.png did not load";
    EXPECT_GT(grenade->getContentSize().width, 0);
    EXPECT_FLOAT_EQ(grenade->getScale(), 0.6f);
    EXPECT_FLOAT_EQ(grenade->getRotation(), 2);
    EXPECT_FALSE(grenade->isVisible());
    EXPECT_EQ(grenade->getPosition(), Vec2(30, 40));

    // Its flight is an action of the rider's; its own step moves nothing.
    grenade->update(0.5f);
    // Half a second of its own update leaves the position as it was, so a flight has to be driven
    // from outside.
    EXPECT_EQ(grenade->getPosition(), Vec2(30, 40));
}

TEST_F(ProjectileTest, AnUnknownKindIsAnEmptySpriteInPlace) {
    Projectile* other = Projectile::createProjectile(Vec2(5, 6), 7);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getKind(), 7);
    EXPECT_EQ(other->getTexture(), nullptr);
    EXPECT_TRUE(other->isVisible());
    EXPECT_EQ(other->getPosition(), Vec2(5, 6));
}
