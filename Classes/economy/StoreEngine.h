// The one way screens and the run reach the player's economy: balances and purchases in the
// economy kit (item ids of VantuRiderAssets) and the district, social and counter flags in the
// stored settings. Everything written is on disk when the call returns. One per process.
//
// A refusal is logged once for a run of the same kind (operation, reason, item): every coin of a
// run refused for the same reason gives one line, and the count of the repeats follows at the
// next success, at the next refusal of another kind, or after a minute.
#pragma once

#include <cstdint>
#include <string>

namespace goods {
class Store;
struct Error;
} // namespace goods
namespace engine {
class StoredSettings;
}

class StoreEngine {
public:
    // Log tag of refused purchases, gives and takes.
    static constexpr char kErrorTag[] = "StoreScene::getItemBalance";

    // Over the process-wide kit store and stored settings; made on the first call.
    static StoreEngine* getInstance();

    // Over other files (tests: a second engine over the same files sees what the first wrote).
    StoreEngine(goods::Store& store, engine::StoredSettings& settings);
    virtual ~StoreEngine();
    StoreEngine(const StoreEngine&) = delete;
    StoreEngine& operator=(const StoreEngine&) = delete;

    // Balance in the kit; 0 for an id the catalogue lacks or before the kit is initialised (a
    // balance that cannot be read is logged too).
    int getItem(const std::string& itemId);
    // One unit at the catalogue price in coins; false (logged, nothing changed) when the coins
    // do not cover it or the id is not a good.
    bool buyItem(const std::string& itemId);
    // False (logged, nothing changed) when the balance is below amount.
    bool takeItem(const std::string& itemId, int amount);
    bool giveItem(const std::string& itemId, int amount);

    // Whether what the player earns, buys and reaches now is kept for the next launch: false when
    // the economy is off or read-only (a missing or wrong key, a data folder that cannot be
    // written) or the stored settings cannot be written or live in memory.
    bool canSaveProgress();

    // "level2".."level4": the district is unlocked. False when never set.
    bool getLevel(const std::string& key);
    void setLevel(const std::string& key, bool value);
    // "facebook", "twitter": the reward was given. False when never set.
    bool getSocial(const std::string& key);
    void setSocial(const std::string& key, bool value);
    // "number_of_games_played"; 0 when never set.
    void addCount(const std::string& key);
    int getCount(const std::string& key);
    void setCount(const std::string& key, int value);

    // Kept in memory only.
    virtual int getGamesFailNo() const;
    virtual void setGamesFailNo(int value);

    void showLeaderBoard(const std::string& leaderboardId);
    // Nothing to do: every write above is already stored.
    void save() {}

private:
    StoreEngine();
    bool init() { return true; }
    // Logs the refusal unless it repeats the last one logged; false.
    bool refused(const char* operation, const std::string& itemId, const goods::Error& error);
    // Logs how often the last refusal repeated since its line, if it did.
    void reportRepeats();
    void succeeded();

    goods::Store* store_;
    engine::StoredSettings* settings_;
    int gamesFailNo_ = 0;

    std::string lastKind_; // the last refusal logged, "" after a success
    std::string lastOperation_;
    std::string lastMessage_;
    bool lastWarning_ = false;
    long repeats_ = 0;            // since its line
    int64_t lastLineSeconds_ = 0; // wall clock of its line
};
