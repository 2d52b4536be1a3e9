/*
 * Holds the four districts' rows and has the compiler check them. The stop, piece and board lists
 * are separate arrays that each row refers to through a span, and everything is constexpr so that
 * the checks at the end can read the finished table. LevelManager finds a row by its level number,
 * counts stops by their position and picks scenery by a draw modulo the list's length, so order
 * and length carry meaning here.
 */
#include "levels/Districts.h"

#include <string_view>

namespace {

// Bus stops in riding order. "Barracks" is a stop of MARINA and of LERE: they share its score.
constexpr District::Stop kMarinaStops[] = {
    {"Leventis", 1844.25f, 145.49f},
    {"Broad Street", 1538.2f, 362.48f},
    {"Barracks", 1230.16f, 176.48f},
    {"Officer Mess", 1168.14f, 392.47f},
    {"TBS Terminal", 1103.1f, 678.47f},
    {"Bonny Camp", 981.08f, 960.46f},
    {"Legico", 663.05f, 805.45f},
    {"Federal Palace", 519.04f, 695.45f},
    {"Silverbird Taxi Park", 393.03f, 924.44f},
};
// A stop's position is what gets stored as progress: reaching "Challenge" saves 4 under "LEVEL_1".
// Inserting or reordering stops makes numbers already stored mean other stops.
constexpr District::Stop kMushinStops[] = {
    {"Isolo", 286.34f, 195.47f},      {"Olosha", 598.93f, 214.24f},
    {"Ap", 1039.83f, 258.69f},        {"OlorunShogo", 1261.87f, 423.2f},
    {"Challenge", 1147.74f, 813.83f}, {"Coca-cola", 1398.65f, 904.19f},
};
// "Barracks" is index 4 here and index 2 in MARINA; progress is kept per district, so the two do
// not mix there.
constexpr District::Stop kLereStops[] = {
    {"Costain", 204.58f, 192.32f},   {"Alaka", 517.17f, 333.73f},
    {"Stadium", 904.62f, 268.12f},   {"Teslim Balogun", 1632.93f, 187.36f},
    {"Barracks", 1433.24f, 825.58f}, {"Baba-ijebu", 874.17f, 829.56f},
    {"Ojuelegba", 229.51f, 851.25f},
};
constexpr District::Stop kLekkiStops[] = {
    {"Lekki Phase 1", 169.99f, 97.99f}, {"New Market", 573.23f, 133.9f},
    {"Jazz 38", 803.99f, 331.01f},      {"Mobolaji Johnson", 495.16f, 525.55f},
    {"Elf", 167.17f, 642.55f},          {"Chisco", 299.18f, 752.55f},
    {"Ilasan", 418.18f, 879.55f},       {"Salem", 641.03f, 893.5f},
    {"Igbo Efon", 962.22f, 785.53f},    {"Kings Guard", 1106.24f, 640.73f},
    {"Chevron", 1372.54f, 458.51f},     {"2nd Tollgate", 1654.55f, 450.53f},
    {"Total", 1757.13f, 696.65f},       {"Ikota", 1586.1f, 960.64f},
};

// Index = the draw modulo the length, so a name may stand twice. "statdium" and "stadium" are
// two different pieces of LERE.
constexpr const char* kMarinaPieces[] = {"Bridge", "Bridge", "Foga", "Beach", "Cafe"};
// "building2" stands at 0 and 6, so it answers two of the ten remainders: a draw of 26 gives 26 %
// 10 = 6. A name that is not a direct child of the district's layout yields no piece.
constexpr const char* kMushinPieces[] = {"building2", "rockHouse", "building",  "Trees1",
                                         "Trees2",    "market",    "building2", "building3",
                                         "building4", "building5"};
constexpr const char* kLerePieces[] = {"stadium", "national", "statdium", "building", "stadium"};
constexpr const char* kLekkiPieces[] = {"rockHouse", "rockHouse", "Beach", "Trees1",
                                        "Trees2",    "market",    "Foga",  "Cafe"};
// Shared by MARINA, MUSHIN and LEKKI. "Bustop4" stands at 0 and 4, so it answers two of the five
// remainders.
constexpr const char* kFourBoards[] = {"Bustop4", "Bustop1", "Bustop2", "Bustop3", "Bustop4"};
// Both entries name the same board, so any draw gives "Bustop".
constexpr const char* kLereBoards[] = {"Bustop", "Bustop"};

using Finish = District::Scenery::Finish;

} // namespace

// The rows hold spans and pointers, not copies, so the arrays above must live as long as the
// table, which their static storage ensures. The segment times are first values: Level copies
// bustopDistance and each board adds the scenery's increase to that copy, so LERE goes 60, 70, 80
// seconds while its row stays unchanged.
constexpr std::array<District, kDistrictCount> kDistrictTable = {{
    {.level = MARINA,
     .name = "MARINA",
     .noOfLanes = 2,
     .stops = kMarinaStops,
     .bustopDistance = 30,
     .filePath = "GamePlay.csb",
     .roadSprite = "2lanes.png",
     .scenery = {kMarinaPieces, kFourBoards, 2, Finish::SHOW_AT_START_X},
     .mapPicture = "marina.jpg",
     .leaderboard = {"gpg.leaderboard.marina", "VV-LEADERBOARD-MAR"},
     .achievement = {"gpg.achievement.marina", "VV-ACHIEVEMENT-MAR"},
     .levelSelect = {"level1_panel", "level1", nullptr},
     .unlockKey = nullptr,
     .powerUpDrawTop = 0},
    // The run layer shows its pieces once they are in place.
    {.level = MUSHIN,
     .name = "MUSHIN",
     .noOfLanes = 3,
     .stops = kMushinStops,
     .bustopDistance = 50,
     .filePath = "Scene4.csb",
     .roadSprite = "3lanes.png",
     .scenery = {kMushinPieces, kFourBoards, 2, Finish::HIDE},
     .mapPicture = "mushin.jpg",
     .leaderboard = {"gpg.leaderboard.mushin", "VV-LEADERBOARD-MUS"},
     .achievement = {"gpg.achievement.mushin", "VV-ACHIEVEMENT-MUS"},
     .levelSelect = {"level2_panel", "level2", "level2locked"},
     .unlockKey = "level2",
     .powerUpDrawTop = 1},
    {.level = LERE,
     .name = "LERE",
     .noOfLanes = 4,
     .stops = kLereStops,
     .bustopDistance = 60,
     .filePath = "Scene3.csb",
     .roadSprite = "4lanes.png",
     .scenery = {kLerePieces, kLereBoards, 10, Finish::NONE},
     .mapPicture = "lere_bridge.jpg",
     .leaderboard = {"gpg.leaderboard.lere", "VV-LEADERBOARD-LER"},
     .achievement = {"gpg.achievement.lere", "VV-ACHIEVEMENT-LER"},
     .levelSelect = {"level3_panel", "level3", "level3locked"},
     .unlockKey = "level3",
     .powerUpDrawTop = 2},
    {.level = LEKKI,
     .name = "LEKKI",
     .noOfLanes = 5,
     .stops = kLekkiStops,
     .bustopDistance = 100,
     .filePath = "lekki.csb",
     .roadSprite = "5lanes",
     .scenery = {kLekkiPieces, kFourBoards, 10, Finish::NONE},
     .mapPicture = "lekki.jpg",
     .leaderboard = {"gpg.leaderboard.lekki", "VV-LEADERBOARD-LEK"},
     .achievement = {nullptr, nullptr},
     .levelSelect = {"level4_panel", "level4", "level4locked"},
     .unlockKey = "level4",
     .powerUpDrawTop = 3},
}};

namespace {

constexpr bool rowsFollowLevels() {
    for (size_t i = 0; i < kDistrictTable.size(); ++i) {
        const District& d = kDistrictTable[i];
        // The level test lets LevelManager use a level as an index. Empty piece or board lists are
        // refused because a draw is taken modulo their length, and modulo zero is undefined.
        if (d.level != static_cast<LEVEL>(i) || d.stops.empty() || d.noOfLanes < 2 ||
            d.noOfLanes > 5 || d.scenery.pieces.empty() || d.scenery.boards.empty())
            return false;
        // A district that starts locked has both its overlay and its flag.
        if ((d.levelSelect.lockOverlay == nullptr) != (d.unlockKey == nullptr))
            return false;
    }
    return true;
}

constexpr bool leaderboardIdsAreConsoleSized() {
    for (const District& d : kDistrictTable) {
        // The key is tested first because LEKKI, which has no achievement, has a null fallback
        // too, and a string_view must not be built from a null pointer.
        if (std::string_view(d.leaderboard.fallback).size() != 18 ||
            (d.achievement.key && std::string_view(d.achievement.fallback).size() != 18))
            return false;
    }
    return true;
}

static_assert(rowsFollowLevels(),
              "kDistrictTable: row i is LEVEL i, with stops, 2-5 lanes, scenery pieces and boards, "
              "and a lock overlay exactly when it has an unlock flag");
// LevelManager::setLevel selects this row for an out-of-range number without looking at an unlock
// flag.
static_assert(kDistrictTable[0].unlockKey == nullptr,
              "kDistrictTable: the first district is always open");
static_assert(leaderboardIdsAreConsoleSized(),
              "kDistrictTable: default leaderboard and achievement ids have 18 characters");

} // namespace
