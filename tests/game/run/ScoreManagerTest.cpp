/*
 * Binds the one shared score manager to a stop's pin and checks that the best score is stored
 * under the pin's name. A call to getInstance with a pin rebinds the same object, so a pointer
 * kept from an earlier run then reads and writes the new stop's score.
 */
#include "run/ScoreManager.h"

#include "engine/base/RefPtr.h"
#include "engine/storage/StoredSettings.h"
#include "levels/Bustop.h"
#include "support/HeadlessTest.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

class ScoreManagerTest : public HeadlessTest {
protected:
    // A stop's pin as the map makes it: named after the stop, which keys its stored score.
    static RefPtr<Bustop> stop(const std::string& name) {
        RefPtr<Bustop> pin = Bustop::create();
        pin->setName(name);
        return pin;
    }
    static int stored(const std::string& name) {
        // The default of 0 means that a stop never scored and a stored 0 look the same.
        return StoredSettings::getInstance()->getInt(name, 0);
    }
};

TEST_F(ScoreManagerTest, KeepsTheHigherOfTheStoredAndTheNewScore) {
    RefPtr<Bustop> obalende = stop("Obalende");
    ScoreManager* scores = ScoreManager::getInstance(obalende.get());
    scores->setScore(30);
    EXPECT_EQ(stored("Obalende"), 30);
    scores->setScore(20);
    EXPECT_EQ(stored("Obalende"), 30);
    EXPECT_EQ(scores->getScore(), 30);
    scores->setScore(40);
    EXPECT_EQ(scores->getScore(), 40);
    // The lower score is still logged, though 30 stays stored.
    EXPECT_TRUE(logged("SCORE POINT:: 20"));
}

TEST_F(ScoreManagerTest, AStoredBestFromAnEarlierRunIsNotLowered) {
    StoredSettings::getInstance()->setInt("CMS", 120);
    RefPtr<Bustop> cms = stop("CMS");
    ScoreManager* scores = ScoreManager::getInstance(cms.get());
    EXPECT_EQ(scores->getScore(), 120);
    scores->setScore(110);
    EXPECT_EQ(stored("CMS"), 120);
}

TEST_F(ScoreManagerTest, EachRunRebindsTheOneManagerToItsStartingStop) {
    RefPtr<Bustop> first = stop("Ikoyi");
    RefPtr<Bustop> second = stop("Lekki Phase 1");
    ScoreManager* firstRun = ScoreManager::getInstance(first.get());
    firstRun->setScore(50);
    ScoreManager* secondRun = ScoreManager::getInstance(second.get());
    // Same object, new binding: the 50 belongs to the first stop, so the second starts at 0.
    EXPECT_EQ(secondRun, firstRun);
    EXPECT_EQ(secondRun->getBoundStop(), second.get());
    EXPECT_EQ(secondRun->getScore(), 0);
    secondRun->setScore(10);
    EXPECT_EQ(stored("Ikoyi"), 50);
    EXPECT_EQ(stored("Lekki Phase 1"), 10);
}

TEST_F(ScoreManagerTest, TheBoundStopOutlivesThePinsBeingDropped) {
    RefPtr<Bustop> pin = stop("Ajah");
    ScoreManager* scores = ScoreManager::getInstance(pin.get());
    // Drops the test's own reference; the manager must hold one itself for the name to be readable
    // below.
    pin.reset();
    scores->setScore(70);
    EXPECT_EQ(stored("Ajah"), 70);
}

TEST_F(ScoreManagerTest, WithoutAStopNothingIsKept) {
    ScoreManager* scores = ScoreManager::getInstance(nullptr);
    EXPECT_TRUE(logged("no bus stop"));
    // With no stop there is no key to store under, so the 90 is dropped and the score reads 0.
    scores->setScore(90);
    EXPECT_EQ(scores->getScore(), 0);
}

} // namespace
