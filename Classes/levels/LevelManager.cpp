#include "levels/LevelManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Text.h"

#include <array>
#include <cassert>
#include <cstdio>
#include <cstdlib>

#define LEVEL_LOG(...) engine::Log::write(engine::LogLevel::DEBUG, "main", __VA_ARGS__)
#define LEVEL_ERROR(...) engine::Log::write(engine::LogLevel::ERROR, "main", __VA_ARGS__)

const std::vector<std::string> LevelManager::levelNames = {"MARINA", "MUSHIN", "LERE", "LEKKI"};

const std::vector<std::vector<std::string>> LevelManager::bustopNames = {
    {"Leventis", "Broad Street", "Barracks", "Officer Mess", "TBS Terminal", "Bonny Camp", "Legico",
     "Federal Palace", "Silverbird Taxi Park"},
    {"Isolo", "Olosha", "Ap", "OlorunShogo", "Challenge", "Coca-cola"},
    {"Costain", "Alaka", "Stadium", "Teslim Balogun", "Barracks", "Baba-ijebu", "Ojuelegba"},
    {"Lekki Phase 1", "New Market", "Jazz 38", "Mobolaji Johnson", "Elf", "Chisco", "Ilasan",
     "Salem", "Igbo Efon", "Kings Guard", "Chevron", "2nd Tollgate", "Total", "Ikota"},
};

namespace {

// Where the run layer brings a new piece in, just off the right edge.
constexpr float kPieceStartX = 2862.94f;

// How a district picks its scenery: the piece for each value of a draw modulo the list's
// length, the board likewise, the seconds each board adds to the segments, and what is done to
// the chosen piece last.
struct SceneryRow {
    enum class Finish { SHOW_AT_START_X, HIDE, NONE };
    std::vector<const char*> pieces;
    std::vector<const char*> boards;
    float increase;
    Finish finish;
};

const std::vector<const char*> kFourBoards = {"Bustop4", "Bustop1", "Bustop2", "Bustop3",
                                              "Bustop4"};

// Index = LEVEL. "statdium" and "stadium" are two different pieces of district 2.
const std::array<SceneryRow, 4> kSceneryRows = {{
    {{"Bridge", "Bridge", "Foga", "Beach", "Cafe"},
     kFourBoards,
     2,
     SceneryRow::Finish::SHOW_AT_START_X},
    {{"building2", "rockHouse", "building", "Trees1", "Trees2", "market", "building2", "building3",
      "building4", "building5"},
     kFourBoards,
     2,
     // The run layer shows it once it is in place.
     SceneryRow::Finish::HIDE},
    {{"stadium", "national", "statdium", "building", "stadium"},
     {"Bustop", "Bustop"},
     10,
     SceneryRow::Finish::NONE},
    {{"rockHouse", "rockHouse", "Beach", "Trees1", "Trees2", "market", "Foga", "Cafe"},
     kFourBoards,
     10,
     SceneryRow::Finish::NONE},
}};

struct District {
    int noOfLanes;
    int noOfBusStops;
    float bustopDistance;
    const char* filePath;
    const char* roadSprite; // "5lanes" has no extension: the asset is named so
    const char* leaderboardKey;
    const char* leaderboardDefault; // 18 characters, like the game-services console's ids
};

const std::array<District, 4> kDistricts = {{
    {2, 9, 30, "GamePlay.csb", "2lanes.png", "gpg.leaderboard.marina", "VV-LEADERBOARD-MAR"},
    {3, 6, 50, "Scene4.csb", "3lanes.png", "gpg.leaderboard.mushin", "VV-LEADERBOARD-MUS"},
    {4, 7, 60, "Scene3.csb", "4lanes.png", "gpg.leaderboard.lere", "VV-LEADERBOARD-LER"},
    {5, 14, 100, "lekki.csb", "5lanes", "gpg.leaderboard.lekki", "VV-LEADERBOARD-LEK"},
}};

LevelManager*& instance() {
    static LevelManager* manager = nullptr;
    return manager;
}

// Seeded with the current second, so every draw within one second is the same.
long drawThisSecond() {
    srand48(static_cast<long>(engine::Clock::nowSeconds()));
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
    if (auto* text = dynamic_cast<engine::ui::Text*>(label)) {
        text->setString(name);
    } else if (auto* plain = dynamic_cast<engine::Label*>(label)) {
        plain->setString(name);
    } else {
        LEVEL_ERROR("bus-stop board \"%s\" has no text child \"name\"", board->getName().c_str());
    }
}

// The board of the current stop: names it, stores the progress, lengthens the segments.
engine::Node* showBoard(LevelManager& catalogue, Level& record, const SceneryRow& row,
                        engine::Node* layout) {
    const int bustop = catalogue.getCurrentBustop();
    if (record.getLevel() == MUSHIN) {
        LEVEL_LOG("NEW BUSTOP:: %i", bustop);
    }
    const int boardDraw = static_cast<int>(drawThisSecond() % static_cast<long>(row.boards.size()));
    LEVEL_LOG("BUSTOP CASE:: %d", boardDraw);
    const float newDistance = record.bustopDistance() + row.increase;
    engine::Node* board = findPiece(layout, row.boards[static_cast<size_t>(boardDraw)]);

    const std::vector<std::string>& names = LevelManager::bustopNames[record.getLevel()];
    if (bustop >= 0 && static_cast<size_t>(bustop) < names.size()) {
        const std::string& name = names[static_cast<size_t>(bustop)];
        LEVEL_LOG("BUSTOP NAME::: %s", name.c_str());
        if (board != nullptr) {
            setBoardName(board, name);
        }
    } else {
        LEVEL_ERROR("bus stop %d is not a stop of %s (0-%zu): its board stays unnamed", bustop,
                    LevelManager::levelNames[record.getLevel()].c_str(), names.size() - 1);
    }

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
    const SceneryRow& row = kSceneryRows[record.getLevel()];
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
    switch (row.finish) {
    case SceneryRow::Finish::SHOW_AT_START_X:
        piece->setVisible(true);
        piece->setPositionX(kPieceStartX);
        break;
    case SceneryRow::Finish::HIDE:
        piece->setVisible(false);
        break;
    case SceneryRow::Finish::NONE:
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
    delete instance();
    instance() = nullptr;
}

LevelManager::LevelManager() {
    showBustopBoard_ = false;
    LEVEL_LOG("LOADING LEVELS");
    engine::Config& config = engine::Config::getInstance();
    for (size_t i = 0; i < kDistricts.size(); ++i) {
        const District& district = kDistricts[i];
        config.setDefault(district.leaderboardKey, district.leaderboardDefault);
        // The picker works on its own record, which the catalogue owns as long as it lives.
        auto picker = [this, i](engine::Node* layout) {
            return pickScenery(*this, *levels_[i], layout);
        };
        auto record = std::make_unique<Level>(
            static_cast<LEVEL>(i), district.noOfLanes, district.noOfBusStops,
            district.bustopDistance, district.filePath, district.roadSprite, std::move(picker),
            config.get(district.leaderboardKey));
        levels_.push_back(std::move(record));
    }
}

LevelManager::~LevelManager() = default;

Level& LevelManager::selected() const {
    assert(currentLevel_ != nullptr && "no district selected: call LevelManager::setLevel first");
    return currentLevel_ != nullptr ? *currentLevel_ : *levels_.front();
}

void LevelManager::setLevel(LEVEL level) {
    LEVEL_LOG("SET LEVEL %i", static_cast<int>(level));
    const int index = static_cast<int>(level);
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
    currentBustop_ = bustop;
}

int LevelManager::getSavedBustop() const {
    char key[100];
    std::snprintf(key, sizeof key, "LEVEL_%d", static_cast<int>(getCurrentLevel()));
    const int saved = engine::StoredSettings::getInstance()->getInt(key, 0);
    if (saved < 0 || saved > getNoOfBusStops()) {
        LEVEL_ERROR("stored %s = %d is not a stop of %s (0-%d): read as 0", key, saved,
                    levelNames[getCurrentLevel()].c_str(), getNoOfBusStops());
        return 0;
    }
    return saved;
}

void LevelManager::saveBustopState() {
    if (currentBustop_ > getSavedBustop() && currentBustop_ <= getNoOfBusStops()) {
        char key[100];
        std::snprintf(key, sizeof key, "LEVEL_%d", static_cast<int>(getCurrentLevel()));
        engine::StoredSettings::getInstance()->setInt(key, currentBustop_);
    }
}
