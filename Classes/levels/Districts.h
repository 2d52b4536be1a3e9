// The district table: what the game's parts share about the four districts, one row each (index =
// LEVEL). The catalogue, the map, the level select, the results, the run's pickups, game services
// and the fairness checker read it; the asset tests check its names against the built Resources.
// Its keys and node names are relied on by stored progress and layouts: keep their spelling.
#pragma once

#include <array>
#include <cstdint>
#include <span>

// The district number, also the index of its row here and in the catalogue.
// Fixed to int: any number may reach setLevel (and selects district 0 when out of range).
enum LEVEL : int { MARINA = 0, MUSHIN = 1, LERE = 2, LEKKI = 3 };

struct District {
    struct Stop {
        const char* name; // also its pin's name and its stored-score key
        float x, y;       // its pin on the map picture, design points of 1920 x 1080
    };

    // How the scenery picker chooses: a draw modulo a list's length names the piece, or the
    // board when the catalogue's board flag is set. Names are the layout's direct children.
    struct Scenery {
        enum class Finish { SHOW_AT_START_X, HIDE, NONE };
        std::span<const char* const> pieces;
        std::span<const char* const> boards;
        float increase; // seconds each board shown adds to the segments
        Finish finish;  // done to the chosen piece last
    };

    // A game-services id: the setting that names it, and the id used without that setting (18
    // characters, like the console's ids).
    struct ServiceId {
        const char* key;
        const char* fallback;
    };

    // Its page in "LEVELS.csb", its card there, and the overlay over the card while the district
    // is locked (null: never locked).
    struct LevelSelect {
        const char* panel;
        const char* card;
        const char* lockOverlay;
    };

    LEVEL level;
    const char* name; // "MARINA": logged and shown in the unlock message
    int noOfLanes;    // the rider's first 2-5 lanes
    std::span<const Stop> stops;
    float bustopDistance;   // seconds a segment lasts when the process starts
    const char* filePath;   // the scenery layout the run loads
    const char* roadSprite; // one road tile; "5lanes" has no extension: the asset is named so
    Scenery scenery;
    const char* mapPicture; // the bus-stop map's picture
    ServiceId leaderboard;
    // Key null: reaching the last stop unlocks no achievement (the last district ends on the
    // credits).
    ServiceId achievement;
    LevelSelect levelSelect;
    // The store flag that opens it once the district before is done (null: always open).
    const char* unlockKey;
    // A road power-up is Rand::generate(1, this) as an index of the HUD's Gun, Helmet, Grenade
    // buttons, past the end the gun: up to 1 only helmets, 2 adds grenades, 3 the gun.
    uint32_t powerUpDrawTop;
};

inline constexpr int kDistrictCount = 4;

extern const std::array<District, kDistrictCount> kDistrictTable;
