/*
 * Checks the level catalogue: the fixed data of each district, the stored bus-stop progress, and
 * the scenery piece or bus-stop board picked for a layout. The picking tests share one path: a row
 * of expected names is turned into a node tree, the test works out the draw for the current clock
 * second, and generateRandomBg must return the node that the row gives for that draw. The
 * catalogue, the settings store, the configuration and the clock are shared objects, so tests
 * reset or restore what they change. Two orders matter: the draw must be taken in the same second
 * as the pick, and leaderboard settings must be changed before the catalogue is made.
 */
#include "LevelsTest.h"

#include "engine/base/Clock.h"
#include "engine/base/Config.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextBMFont.h"
#include "online/GPGSManager.h"

#include <cstdlib>
#include <map>
#include <set>

using LevelManagerTest = LevelsTest;

namespace {

// The draw every scenery pick of this second sees.
long drawOfThisSecond() {
    // Reseeding on each call makes the result depend on the whole second alone, so any number of
    // calls within one second return the same first draw. Callers reduce it with a modulo to the
    // number of entries they choose from.
    srand48(static_cast<long>(engine::Clock::nowSeconds()));
    return lrand48();
}

// The picks as the designers wrote them: draw value -> piece.
struct SceneryRow {
    LEVEL level;
    std::map<long, std::string> pieces;
    std::map<long, std::string> boards;
    enum class Finish { SHOWN_AT_START_X, HIDDEN, UNTOUCHED } finish;
};

// Five draws share four boards: both 4 and 0 give Bustop4. The map's size is also the modulus the
// tests use, so the entry for 0 has to stay even though it repeats a name.
const std::map<long, std::string> kFourBoards = {
    {1, "Bustop1"}, {2, "Bustop2"}, {3, "Bustop3"}, {4, "Bustop4"}, {0, "Bustop4"}};

// Tests index this array by LEVEL value, so the rows must stay in the order of the enum. The
// number of pieces in a row is the modulus for its draw, 5 for MARINA, 10 for MUSHIN, 4 for LERE
// and 8 for LEKKI, so adding or dropping an entry changes which piece each draw is expected to
// give.
const SceneryRow kRows[] = {
    {MARINA,
     {{1, "Bridge"}, {2, "Foga"}, {3, "Beach"}, {4, "Cafe"}, {0, "Bridge"}},
     kFourBoards,
     SceneryRow::Finish::SHOWN_AT_START_X},
    {MUSHIN,
     {{1, "rockHouse"},
      {2, "building"},
      {3, "Trees1"},
      {4, "Trees2"},
      {5, "market"},
      {6, "building2"},
      {7, "building3"},
      {8, "building4"},
      {9, "building5"},
      {0, "building2"}},
     kFourBoards,
     SceneryRow::Finish::HIDDEN},
    {LERE,
     {{1, "national"}, {2, "statdium"}, {3, "building"}, {4, "stadium"}, {0, "stadium"}},
     {{0, "Bustop"}, {1, "Bustop"}},
     SceneryRow::Finish::UNTOUCHED},
    {LEKKI,
     {{1, "rockHouse"},
      {2, "Beach"},
      {3, "Trees1"},
      {4, "Trees2"},
      {5, "market"},
      {6, "Foga"},
      {7, "Cafe"},
      {0, "rockHouse"}},
     kFourBoards,
     SceneryRow::Finish::UNTOUCHED},
};

// A district layout as the run loads it: every piece of the row, the boards with their "name"
// label, and one child that is never a piece.
engine::RefPtr<engine::Node> layoutFor(const SceneryRow& row) {
    engine::RefPtr<engine::Node> layout = engine::Node::create();
    // A set, because a name may stand under two draws or in both maps, while the layout should
    // hold one child per name. For MARINA, "Bridge" (draws 1 and 0) becomes one node, and the
    // layout ends up with four pieces, four boards and the road.
    std::set<std::string> names = {"road"};
    for (const auto& [draw, name] : row.pieces) {
        names.insert(name);
    }
    for (const auto& [draw, name] : row.boards) {
        names.insert(name);
    }
    for (const std::string& name : names) {
        engine::Node* piece = engine::Node::create();
        piece->setName(name);
        // Prefix test: rfind with position 0 can match only at the start of the name, so it
        // accepts "Bustop" as well as "Bustop1" to "Bustop4".
        if (name.rfind("Bustop", 0) == 0) {
            engine::ui::TextBMFont* label = engine::ui::TextBMFont::create();
            label->setName("name");
            piece->addChild(label);
        }
        layout->addChild(piece);
    }
    return layout;
}

// Every piece invisible (or visible, where the pick hides) and off its start position.
void scatter(engine::Node* layout, const SceneryRow& row) {
    for (engine::Node* piece : layout->getChildren()) {
        // The start state is the opposite of what the pick should leave where it changes
        // something, so a pick that does nothing is noticed. UNTOUCHED rows start visible and must
        // stay so.
        piece->setVisible(row.finish != SceneryRow::Finish::SHOWN_AT_START_X);
        // 7 differs from the start position the MARINA test expects, so an unmoved piece can be
        // told from a moved one.
        piece->setPositionX(7);
    }
}

std::string boardName(engine::Node* board) {
    auto* label = board->getChildByName<engine::ui::TextBMFont*>("name");
    // A missing label gives a text that matches no stop name, so the comparison fails with a
    // readable message instead of dereferencing null.
    return label != nullptr ? label->getString() : "<no label>";
}

} // namespace

TEST_F(LevelManagerTest, CatalogueHoldsTheFourDistrictsInOrder) {
    struct Row {
        LEVEL level;
        const char* name;
        int lanes, stops;
        float distance;
        const char* file;
        const char* road;
    };
    const Row rows[] = {
        {MARINA, "MARINA", 2, 9, 30, "GamePlay.csb", "2lanes.png"},
        {MUSHIN, "MUSHIN", 3, 6, 50, "Scene4.csb", "3lanes.png"},
        {LERE, "LERE", 4, 7, 60, "Scene3.csb", "4lanes.png"},
        // The road picture of district 3 is named without an extension.
        {LEKKI, "LEKKI", 5, 14, 100, "lekki.csb", "5lanes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LevelManager* manager = catalogue(row.level);
        EXPECT_EQ(manager->getCurrentLevel(), row.level);
        EXPECT_EQ(LevelManager::levelNames.at(row.level), row.name);
        EXPECT_EQ(manager->getNoOfLanes(), row.lanes);
        EXPECT_EQ(manager->getNoOfBusStops(), row.stops);
        EXPECT_EQ(manager->getBustopDistance(), row.distance);
        EXPECT_EQ(manager->getLevelFile(), row.file);
        EXPECT_EQ(manager->getRoadSprite(), row.road);
        // Stops count from 0, so MARINA's 9 stops need names at indexes 0 to 8. This keeps the
        // separate name table in step with the stop count.
        EXPECT_EQ(LevelManager::bustopNames.at(row.level).size(), static_cast<size_t>(row.stops));
        EXPECT_EQ(manager->getLeaderBoardID().size(), 18u);
    }
    // Four selections went through the same instance, so a single line shows that the data is
    // loaded once and not on every setLevel.
    EXPECT_EQ(countLogged("LOADING LEVELS"), 1);
    EXPECT_TRUE(logged("SET LEVEL 3"));
}

TEST_F(LevelManagerTest, StopNamesRunInTheirDistrictsOrder) {
    const auto& names = LevelManager::bustopNames;
    EXPECT_EQ(names[MARINA].front(), "Leventis");
    EXPECT_EQ(names[MARINA].back(), "Silverbird Taxi Park");
    EXPECT_EQ(names[MUSHIN].front(), "Isolo");
    EXPECT_EQ(names[MUSHIN].back(), "Coca-cola");
    EXPECT_EQ(names[LERE].front(), "Costain");
    EXPECT_EQ(names[LERE].back(), "Ojuelegba");
    EXPECT_EQ(names[LEKKI][9], "Kings Guard");
    EXPECT_EQ(names[LEKKI][13], "Ikota");
    // One name in two districts: the two pins share a stored score.
    EXPECT_EQ(names[MARINA][2], "Barracks");
    EXPECT_EQ(names[LERE][4], "Barracks");
}

TEST_F(LevelManagerTest, ValuesOutsideTheDistrictsSelectMarina) {
    for (int value : {-1, 4, 99}) {
        SCOPED_TRACE(value);
        // Starting from LEKKI makes the fallback visible: the district has to change to MARINA,
        // and the stop count from 14 to 9. The log line still carries the value that was asked
        // for, not the one chosen.
        LevelManager* manager = catalogue(LEKKI);
        manager->setLevel(static_cast<LEVEL>(value));
        EXPECT_EQ(manager->getCurrentLevel(), MARINA);
        EXPECT_EQ(manager->getNoOfBusStops(), 9);
        EXPECT_TRUE(logged("SET LEVEL " + std::to_string(value)));
    }
}

TEST_F(LevelManagerTest, BeforeAnyDistrictIsSelectedThereIsNothingToLoad) {
    // Taken directly, because the catalogue() helper would select a district. This relies on SetUp
    // having reset the singleton.
    LevelManager* manager = LevelManager::getInstance();
    EXPECT_FALSE(manager->hasSelectedLevel());
    EXPECT_EQ(manager->getLevelFile(), "");
    EXPECT_EQ(manager->getRoadSprite(), "");
    // The layout holds every MARINA piece, so the null result comes from the missing selection and
    // not from a missing child.
    engine::RefPtr<engine::Node> layout = layoutFor(kRows[0]);
    EXPECT_EQ(manager->generateRandomBg(layout.get()), nullptr);
}

TEST_F(LevelManagerTest, LeaderboardIdentifiersAreSettings) {
    engine::Config& config = engine::Config::getInstance();
    const std::string key = "gpg.leaderboard.lekki";
    // Must come before the first catalogue() call of the test, since an instance that already
    // exists keeps the identifier it read earlier.
    config.set(key, "CgkIlekkiBoard0001");
    EXPECT_EQ(catalogue(LEKKI)->getLeaderBoardID(), "CgkIlekkiBoard0001");
    // Every district has its own board.
    std::set<std::string> ids;
    for (LEVEL level : {MARINA, MUSHIN, LERE, LEKKI}) {
        ids.insert(catalogue(level)->getLeaderBoardID());
    }
    // The set merges equal identifiers, so four entries mean that no two districts share a board.
    EXPECT_EQ(ids.size(), 4u);
    // The configuration outlives the catalogue, so the built-in value is put back for whatever
    // runs next in this process.
    config.set(key, "VV-LEADERBOARD-LEK");
}

// An install's configuration gives the real ids under these keys; without it the built-in ids
// serve. Both stay as they are.
TEST_F(LevelManagerTest, EachDistrictsGameServicesIdsComeFromTheirSettings) {
    const struct {
        LEVEL level;
        const char* leaderboardKey;
        const char* leaderboardDefault;
        const char* achievementKey; // null: the last district has no completion achievement
        const char* achievementDefault;
    } rows[] = {
        {MARINA, "gpg.leaderboard.marina", "VV-LEADERBOARD-MAR", "gpg.achievement.marina",
         "VV-ACHIEVEMENT-MAR"},
        {MUSHIN, "gpg.leaderboard.mushin", "VV-LEADERBOARD-MUS", "gpg.achievement.mushin",
         "VV-ACHIEVEMENT-MUS"},
        {LERE, "gpg.leaderboard.lere", "VV-LEADERBOARD-LER", "gpg.achievement.lere",
         "VV-ACHIEVEMENT-LER"},
        {LEKKI, "gpg.leaderboard.lekki", "VV-LEADERBOARD-LEK", nullptr, nullptr},
    };
    engine::Config& config = engine::Config::getInstance();
    for (const auto& row : rows) {
        SCOPED_TRACE(LevelManager::levelNames[row.level]);
        EXPECT_EQ(catalogue(row.level)->getLeaderBoardID(), row.leaderboardDefault);
        EXPECT_EQ(GPGSManager::districtAchievementId(row.level),
                  row.achievementKey ? row.achievementDefault : "");
        if (row.achievementKey) {
            // Unlike the leaderboard identifier, this one is looked up at the time of the call:
            // the new value shows without resetting the catalogue.
            config.set(row.achievementKey, "CgkIachievement001");
            EXPECT_EQ(GPGSManager::districtAchievementId(row.level), "CgkIachievement001");
            config.set(row.achievementKey, row.achievementDefault);
        }
        // The catalogue reads its boards when it is made.
        config.set(row.leaderboardKey, "CgkIleaderboard001");
        LevelManager::resetForTests();
        EXPECT_EQ(catalogue(row.level)->getLeaderBoardID(), "CgkIleaderboard001");
        config.set(row.leaderboardKey, row.leaderboardDefault);
        // Drops the instance that read the changed identifier, so the next row starts from a
        // catalogue built on the restored settings.
        LevelManager::resetForTests();
    }
    // Values on either side of the districts 0 to 3 give an empty identifier, the same answer as
    // LEKKI, which has no achievement.
    EXPECT_EQ(GPGSManager::districtAchievementId(-1), "");
    EXPECT_EQ(GPGSManager::districtAchievementId(4), "");
}

TEST_F(LevelManagerTest, SavedBustopIsTheSelectedDistrictsStoredProgress) {
    EXPECT_EQ(catalogue(LERE)->getSavedBustop(), 0) << "no progress stored: only stop 0 reached";
    storeProgress(LERE, 4);
    EXPECT_EQ(catalogue(LERE)->getSavedBustop(), 4);
    // Progress is kept under one key per district, so the 4 stored for LERE must not show up here.
    EXPECT_EQ(catalogue(MARINA)->getSavedBustop(), 0);
}

TEST_F(LevelManagerTest, StoredProgressThatIsNoStopReadsAsZeroWithAnErrorLine) {
    for (int stored : {-2, 10}) {
        SCOPED_TRACE(stored);
        // Cleared for each value, so the count of one below belongs to this value alone.
        clearLog();
        storeProgress(MARINA, stored);
        EXPECT_EQ(catalogue(MARINA)->getSavedBustop(), 0);
        EXPECT_EQ(countLogged("LEVEL_0"), 1);
    }
    // Text that is no number also reads as stop 0; here only the result is checked, not the log.
    engine::StoredSettings::getInstance()->setString("LEVEL_0", "lots");
    EXPECT_EQ(catalogue(MARINA)->getSavedBustop(), 0);
}

TEST_F(LevelManagerTest, SavingProgressOnlyEverMovesItForward) {
    struct Case {
        int stored; // -1: nothing stored
        int current;
        int expected; // -1: still nothing stored
    };
    const Case cases[] = {
        {-1, 3, 3},   {2, 5, 5}, {5, 5, 5}, // the stop the segment started from: nothing new
        {5, 2, 5},                          // never lowered
        {0, 9, 9},                          // as many as the district has stops is still accepted
        {0, 10, 0},                         // past that is refused
        {-1, 0, -1}, // the first stop is reached by default: nothing to write
        {-1, -3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", current " << c.current);
        // The store keeps the previous case's value, and a case with stored -1 needs the key to be
        // absent, not zero.
        engine::StoredSettings::getInstance()->remove("LEVEL_0");
        if (c.stored >= 0) {
            storeProgress(MARINA, c.stored);
        }
        LevelManager* manager = catalogue(MARINA);
        manager->setCurrentBusstopCount(c.current);
        manager->saveBustopState();
        if (c.expected < 0) {
            EXPECT_FALSE(engine::StoredSettings::getInstance()->hasKey("LEVEL_0"));
        } else {
            // The fallback of -1 equals no expected value in this branch, so a missing key fails
            // the check.
            EXPECT_EQ(engine::StoredSettings::getInstance()->getInt("LEVEL_0", -1), c.expected);
        }
    }
    EXPECT_TRUE(logged("SET BUSTOP COUNT:: 9"));
}

TEST_F(LevelManagerTest, PicksTheSceneryPieceNamedByThisSecondsDraw) {
    for (const SceneryRow& row : kRows) {
        SCOPED_TRACE(LevelManager::levelNames[row.level]);
        LevelManager* manager = catalogue(row.level);
        engine::RefPtr<engine::Node> layout = layoutFor(row);
        std::set<long> drawsSeen;
        // Until every draw value of the row has come up (a few dozen seconds do it).
        for (int second = 0; second < 600 && drawsSeen.size() < row.pieces.size(); ++second) {
            engine::Clock::advance(1.0);
            // For example, a raw draw of 27 in MUSHIN gives 27 % 10 = 7, so "building3" is
            // expected. Calling this first uses up the generator's first number, so the manager
            // can match only if it reseeds from the same second itself.
            const long draw = drawOfThisSecond() % static_cast<long>(row.pieces.size());
            drawsSeen.insert(draw);
            // Repeated every round, because an earlier pick may already have shown, hidden or
            // moved the same piece.
            scatter(layout.get(), row);

            engine::Node* piece = manager->generateRandomBg(layout.get());
            ASSERT_NE(piece, nullptr);
            ASSERT_EQ(piece->getName(), row.pieces.at(draw)) << "draw " << draw;
            switch (row.finish) {
            case SceneryRow::Finish::SHOWN_AT_START_X:
                EXPECT_TRUE(piece->isVisible());
                EXPECT_FLOAT_EQ(piece->getPositionX(), 2862.94f);
                break;
            case SceneryRow::Finish::HIDDEN:
                EXPECT_FALSE(piece->isVisible());
                EXPECT_EQ(piece->getPositionX(), 7);
                break;
            case SceneryRow::Finish::UNTOUCHED:
                EXPECT_TRUE(piece->isVisible());
                EXPECT_EQ(piece->getPositionX(), 7);
                break;
            }
            // Within the same second the seed, and so the piece, is the same.
            EXPECT_EQ(manager->generateRandomBg(layout.get()), piece);
        }
        EXPECT_EQ(drawsSeen.size(), row.pieces.size());
    }
}

TEST_F(LevelManagerTest, TheBoardNamesTheCurrentStopAndStoresTheProgress) {
    struct Case {
        LEVEL level;
        int stop;
        const char* name;
        float distanceAfter;
    };
    const Case cases[] = {
        {LEKKI, 13, "Ikota", 110},    {LEKKI, 9, "Kings Guard", 110}, {MARINA, 2, "Barracks", 32},
        {MUSHIN, 5, "Coca-cola", 52}, {LERE, 4, "Barracks", 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Showing a board lengthens the distance for as long as the catalogue lives. LEKKI appears
        // twice in the cases, and without a new catalogue its second run would reach 120 instead
        // of 110.
        freshProcess();
        clearLog();
        // Saved progress only moves forward: without this, the 13 stored by the first LEKKI case
        // would survive the second one, which expects 9.
        engine::StoredSettings::getInstance()->remove("LEVEL_" + std::to_string(c.level));
        const SceneryRow& row = kRows[c.level];
        engine::RefPtr<engine::Node> layout = layoutFor(row);
        LevelManager* manager = catalogue(c.level);
        manager->setCurrentBusstopCount(c.stop);
        manager->setShowBustopBoard(true);
        const long boardDraw = drawOfThisSecond() % static_cast<long>(row.boards.size());

        engine::Node* board = manager->generateRandomBg(layout.get());
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->getName(), row.boards.at(boardDraw));
        EXPECT_EQ(boardName(board), c.name);
        EXPECT_FALSE(manager->getShowBustopBoard());
        EXPECT_EQ(manager->getBustopDistance(), c.distanceAfter);
        EXPECT_EQ(manager->getSavedBustop(), c.stop);
        EXPECT_TRUE(logged(std::string("BUSTOP NAME::: ") + c.name));
        EXPECT_TRUE(logged("BUSTOP CASE:: " + std::to_string(boardDraw)));
        // Compares two truth values: the line must be logged for MUSHIN and must be absent for the
        // other districts.
        EXPECT_EQ(logged("NEW BUSTOP:: " + std::to_string(c.stop)), c.level == MUSHIN);

        // With the flag cleared the next piece is scenery again.
        engine::Node* next = manager->generateRandomBg(layout.get());
        ASSERT_NE(next, nullptr);
        // The clock is not advanced in between, so board and scenery come from the same raw draw
        // under different moduli. In LEKKI a raw 12 gives board 12 % 5 = 2, "Bustop2", and then
        // piece 12 % 8 = 4, "Trees2".
        EXPECT_EQ(next->getName(),
                  row.pieces.at(drawOfThisSecond() % static_cast<long>(row.pieces.size())));
    }
}

TEST_F(LevelManagerTest, LereHasOneBoardForBothDraws) {
    const SceneryRow& row = kRows[LERE];
    engine::RefPtr<engine::Node> layout = layoutFor(row);
    LevelManager* manager = catalogue(LERE);
    std::set<long> drawsSeen;
    for (int second = 0; second < 100 && drawsSeen.size() < 2; ++second) {
        engine::Clock::advance(1.0);
        drawsSeen.insert(drawOfThisSecond() % 2);
        // Set again each round, because showing a board clears the flag and the next pick would be
        // scenery.
        manager->setShowBustopBoard(true);
        engine::Node* board = manager->generateRandomBg(layout.get());
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->getName(), "Bustop");
    }
    EXPECT_EQ(drawsSeen.size(), 2u);
}

TEST_F(LevelManagerTest, EachBoardLengthensTheSegmentsUntilTheProcessEnds) {
    const struct {
        LEVEL level;
        float first, afterTwoBoards;
    } rows[] = {{MARINA, 30, 34}, {LEKKI, 100, 120}};
    // Each board adds a fixed step per district: MARINA goes 30, 32, 34 and LEKKI 100, 110, 120.
    // Both boards are asked for without moving the clock, so the step counts showings and not
    // different boards.
    for (const auto& row : rows) {
        SCOPED_TRACE(LevelManager::levelNames[row.level]);
        engine::RefPtr<engine::Node> layout = layoutFor(kRows[row.level]);
        LevelManager* manager = catalogue(row.level);
        for (int board = 0; board < 2; ++board) {
            manager->setShowBustopBoard(true);
            ASSERT_NE(manager->generateRandomBg(layout.get()), nullptr);
        }
        EXPECT_EQ(manager->getBustopDistance(), row.afterTwoBoards);
        // Scenery without a board leaves it as it is.
        manager->generateRandomBg(layout.get());
        EXPECT_EQ(manager->getBustopDistance(), row.afterTwoBoards);
    }
    // The added distance lives in the catalogue alone, so a new instance is back at the built-in
    // values.
    freshProcess();
    EXPECT_EQ(catalogue(MARINA)->getBustopDistance(), 30);
    EXPECT_EQ(catalogue(LEKKI)->getBustopDistance(), 100);
}

TEST_F(LevelManagerTest, ALayoutWithoutThePieceGivesNullAndOneErrorLine) {
    LevelManager* manager = catalogue(MARINA);
    engine::RefPtr<engine::Node> empty = engine::Node::create();
    EXPECT_EQ(manager->generateRandomBg(empty.get()), nullptr);
    // Counted before the call with a null layout, so the one line belongs to the empty layout.
    EXPECT_EQ(countLogged("is not a child of the district layout"), 1);
    EXPECT_EQ(manager->generateRandomBg(nullptr), nullptr);

    // A missing board still counts as shown: the progress and the segment time do not hang on
    // the art.
    manager->setCurrentBusstopCount(4);
    manager->setShowBustopBoard(true);
    EXPECT_EQ(manager->generateRandomBg(empty.get()), nullptr);
    EXPECT_FALSE(manager->getShowBustopBoard());
    EXPECT_EQ(manager->getSavedBustop(), 4);
    // One board was asked for, so MARINA's 30 grows by its step of 2 although no node was found.
    EXPECT_EQ(manager->getBustopDistance(), 32);
}

TEST_F(LevelManagerTest, ABoardWithoutItsNameLabelIsStillShown) {
    engine::RefPtr<engine::Node> layout = engine::Node::create();
    engine::Node* bare = engine::Node::create();
    bare->setName("Bustop");
    layout->addChild(bare);
    // LERE suits a layout with a single board, since both of its draws name "Bustop"; the child is
    // found whatever the second is.
    LevelManager* manager = catalogue(LERE);
    manager->setShowBustopBoard(true);
    EXPECT_EQ(manager->generateRandomBg(layout.get()), bare);
    EXPECT_EQ(countLogged("has no text child \"name\""), 1);
}
