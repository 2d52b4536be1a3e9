/*
 * Keeps the selected district and the progress through it, and picks the scenery that goes by. The
 * instance builds one Level per table row, each with a picker that leads back into pickScenery
 * here. setLevel has to come first; then generateRandomBg goes to the selected record, from there
 * to its picker, and so to an ordinary piece or, while the board flag is set, to the current
 * stop's board. Showing a board also saves progress, clears the flag and lengthens that district's
 * segments.
 */
#include "levels/LevelManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Text.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

#define LEVEL_LOG(...) engine::Log::write(engine::LogLevel::DEBUG, "main", __VA_ARGS__)
#define LEVEL_ERROR(...) engine::Log::write(engine::LogLevel::ERROR, "main", __VA_ARGS__)

// Both built from the district table, for callers that want strings.
const std::vector<std::string> LevelManager::levelNames = [] {
    std::vector<std::string> names;
    // The table is constant-initialised, so it is filled before this initialiser runs, whatever
    // order the source files are initialised in.
    for (const District& district : kDistrictTable) {
        names.emplace_back(district.name);
    }
    return names;
}();

const std::vector<std::vector<std::string>> LevelManager::bustopNames = [] {
    std::vector<std::vector<std::string>> names;
    for (const District& district : kDistrictTable) {
        std::vector<std::string>& stops = names.emplace_back();
        for (const District::Stop& stop : district.stops) {
            stops.emplace_back(stop.name);
        }
    }
    return names;
}();

namespace {

// Where the run layer brings a new piece in, just off the right edge.
constexpr float kPieceStartX = 2862.94f;

LevelManager*& instance() {
    static LevelManager* manager = nullptr;
    return manager;
}

// Seeded with the current second, so every draw within one second is the same.
long drawThisSecond() {
    srand48(static_cast<long>(engine::Clock::nowSeconds()));
    // lrand48 gives a non-negative number, so its remainder by a list's length is a valid index.
    return lrand48();
}

engine::Node* findPiece(engine::Node* layout, const char* name) {
    engine::Node* piece = layout->getChildByName(name);
    if (piece == nullptr) {
        LEVEL_ERROR("scenery piece \"%s\" is not a child of the district layout", name);
    }
    return piece;
}

void setBoardName(engine::Node* board, const std::string& name) {
    engine::Node* label = board->getChildByName("name");
    // The label may be a ui::Text or a plain Label. A dynamic_cast of null gives null, so a
    // missing child ends in the error branch too.
    if (auto* text = dynamic_cast<engine::ui::Text*>(label)) {
        text->setString(name);
    } else if (auto* plain = dynamic_cast<engine::Label*>(label)) {
        plain->setString(name);
    } else {
        LEVEL_ERROR("bus-stop board \"%s\" has no text child \"name\"", board->getName().c_str());
    }
}

// The board of the current stop: names it, stores the progress, lengthens the segments.
engine::Node* showBoard(LevelManager& catalogue, Level& record, const District::Scenery& row,
                        engine::Node* layout) {
    const int bustop = catalogue.getCurrentBustop();
    if (record.getLevel() == MUSHIN) {
        LEVEL_LOG("NEW BUSTOP:: %i", bustop);
    }
    const int boardDraw = static_cast<int>(drawThisSecond() % static_cast<long>(row.boards.size()));
    LEVEL_LOG("BUSTOP CASE:: %d", boardDraw);
    const float newDistance = record.bustopDistance() + row.increase;
    engine::Node* board = findPiece(layout, row.boards[static_cast<size_t>(boardDraw)]);

    const District& district = record.getDistrict();
    // The stop count itself is out of range here: in MARINA, 8 names the board "Silverbird Taxi
    // Park", while 9 logs an error and leaves the board's text as it was.
    if (bustop >= 0 && static_cast<size_t>(bustop) < district.stops.size()) {
        const char* name = district.stops[static_cast<size_t>(bustop)].name;
        LEVEL_LOG("BUSTOP NAME::: %s", name);
        if (board != nullptr) {
            setBoardName(board, name);
        }
    } else {
        LEVEL_ERROR("bus stop %d is not a stop of %s (0-%zu): its board stays unnamed", bustop,
                    district.name, district.stops.size() - 1);
    }

    // These steps run even when the layout lacks the board, so a missing node does not hold back
    // the progress. Clearing the flag makes the next call pick an ordinary piece. MARINA's
    // segments go from 30 to 32, then 34 seconds.
    catalogue.saveBustopState();
    catalogue.setShowBustopBoard(false);
    record.setBustopDistance(newDistance);
    LEVEL_LOG("NEW DISTANCE:: %f", static_cast<double>(newDistance));
    return board;
}

engine::Node* pickScenery(LevelManager& catalogue, Level& record, engine::Node* layout) {
    if (layout == nullptr) {
        LEVEL_ERROR("generateRandomBg: no district layout to pick scenery from");
        return nullptr;
    }
    const District::Scenery& row = record.getDistrict().scenery;
    const long r = drawThisSecond();
    engine::Node* piece = nullptr;
    if (!catalogue.getShowBustopBoard()) {
        piece = findPiece(
            layout, row.pieces[static_cast<size_t>(r % static_cast<long>(row.pieces.size()))]);
    } else {
        piece = showBoard(catalogue, record, row, layout);
    }
    if (piece == nullptr) {
        return nullptr;
    }
    // Applies to boards as well as pieces: a MUSHIN board is returned hidden, a MARINA board
    // visible at the start position.
    switch (row.finish) {
    case District::Scenery::Finish::SHOW_AT_START_X:
        piece->setVisible(true);
        piece->setPositionX(kPieceStartX);
        break;
    case District::Scenery::Finish::HIDE:
        piece->setVisible(false);
        break;
    case District::Scenery::Finish::NONE:
        break;
    }
    return piece;
}

} // namespace

LevelManager* LevelManager::getInstance() {
    LevelManager*& manager = instance();
    if (manager == nullptr) {
        manager = new LevelManager();
    }
    return manager;
}

void LevelManager::resetForTests() {
    // This frees the records too, so a pointer kept from an earlier getInstance() dangles
    // afterwards. Without an instance, deleting null does nothing.
    delete instance();
    instance() = nullptr;
}

LevelManager::LevelManager() {
    showBustopBoard_ = false;
    LEVEL_LOG("LOADING LEVELS");
    engine::Config& config = engine::Config::getInstance();
    for (size_t i = 0; i < kDistrictTable.size(); ++i) {
        const District& district = kDistrictTable[i];
        // Registered before the read below, so that the fallback id is there when the setting is
        // absent.
        config.setDefault(district.leaderboard.key, district.leaderboard.fallback);
        // The picker works on its own record, which the catalogue owns as long as it lives.
        auto picker = [this, i](engine::Node* layout) {
            return pickScenery(*this, *levels_[i], layout);
        };
        auto record = std::make_unique<Level>(district, std::move(picker),
                                              config.get(district.leaderboard.key));
        // Table order must hold: the picker keeps i and looks up levels_[i] when called, because
        // its record does not exist yet when the lambda is made.
        levels_.push_back(std::move(record));
    }
}

LevelManager::~LevelManager() = default;

Level& LevelManager::selected() const {
    // With NDEBUG defined the assert vanishes and district 0 answers instead.
    assert(currentLevel_ != nullptr && "no district selected: call LevelManager::setLevel first");
    return currentLevel_ != nullptr ? *currentLevel_ : *levels_.front();
}

void LevelManager::setLevel(LEVEL level) {
    LEVEL_LOG("SET LEVEL %i", static_cast<int>(level));
    const int index = static_cast<int>(level);
    // Both 4 and -1 select district 0. The current stop and the board flag are not reset here, so
    // they carry over into the new district until they are set.
    currentLevel_ =
        levels_[index >= 0 && index < static_cast<int>(levels_.size()) ? static_cast<size_t>(index)
                                                                       : 0]
            .get();
}

LEVEL LevelManager::getCurrentLevel() const {
    return selected().getLevel();
}

int LevelManager::getNoOfLanes() const {
    return selected().getNoOfLanes();
}

int LevelManager::getNoOfBusStops() const {
    return selected().getNoOfBusStops();
}

float LevelManager::getBustopDistance() const {
    return selected().bustopDistance();
}

void LevelManager::setBustopDistance(float seconds) {
    selected().setBustopDistance(seconds);
}

std::string LevelManager::getLeaderBoardID() const {
    return selected().getLeaderBoardID();
}

std::string LevelManager::getLevelFile() const {
    return currentLevel_ != nullptr ? currentLevel_->getFilePath() : "";
}

std::string LevelManager::getRoadSprite() const {
    return currentLevel_ != nullptr ? currentLevel_->getRoadSprite() : "";
}

engine::Node* LevelManager::generateRandomBg(engine::Node* layout) {
    return currentLevel_ != nullptr ? currentLevel_->generateRandomBg(layout) : nullptr;
}

void LevelManager::setCurrentBusstopCount(int bustop) {
    LEVEL_LOG("SET BUSTOP COUNT:: %i", bustop);
    // Stored unchecked; showBoard and saveBustopState test the range when they use it.
    currentBustop_ = bustop;
}

int LevelManager::getSavedBustop() const {
    char key[100];
    std::snprintf(key, sizeof key, "LEVEL_%d", static_cast<int>(getCurrentLevel()));
    const int saved = engine::StoredSettings::getInstance()->getInt(key, 0);
    // The stop count itself is accepted: MARINA takes 0 to 9, while a stored 12 reads as 0 and
    // stays in storage until saveBustopState writes over it.
    if (saved < 0 || saved > getNoOfBusStops()) {
        LEVEL_ERROR("stored %s = %d is not a stop of %s (0-%d): read as 0", key, saved,
                    selected().getDistrict().name, getNoOfBusStops());
        return 0;
    }
    return saved;
}

void LevelManager::saveBustopState() {
    // With 3 stored in MARINA, a current stop of 4 is written, while 2 and 10 are not. Stop 0 is
    // never written, since the saved value is at least 0.
    if (currentBustop_ > getSavedBustop() && currentBustop_ <= getNoOfBusStops()) {
        char key[100];
        std::snprintf(key, sizeof key, "LEVEL_%d", static_cast<int>(getCurrentLevel()));
        engine::StoredSettings::getInstance()->setInt(key, currentBustop_);
    }
}
