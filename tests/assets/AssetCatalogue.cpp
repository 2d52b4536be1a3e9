/*
 * Lists, as plain data for tests, the files, layout nodes, label texts, animation frames, timeline
 * ranges and picture sizes the game relies on. What belongs to a fixed screen is written out by
 * hand; what varies by district comes from kDistrictTable, either through districts() or appended
 * by withDistricts(). The tables made here are built on first use and then shared by reference,
 * while the district and stop names are LevelManager's own lists. Several tables describe the same
 * nodes, so a renamed node or sheet has to change in each of them.
 */
#include "AssetCatalogue.h"

#include "levels/Districts.h"
#include "levels/LevelManager.h"

#include <algorithm>
#include <cstdio>
#include <span>

using Kind = AssetCatalogue::Kind;
using Loaded = AssetCatalogue::SheetsLoaded;

namespace {

// Put wherever the game prints a number, so a text holds each digit once instead of listing
// possible values. It is built during static initialisation, so buildLabelTexts must not be
// reached from another file's static initialiser.
const std::string kDigits = "0123456789";

// Each name once, in the order of its first appearance.
std::vector<std::string> uniqueNames(std::span<const char* const> names) {
    // Keeps first-appearance order by searching what is already in out: "a", "b", "a" gives "a",
    // "b". The search is linear, which is fine for short lists.
    std::vector<std::string> out;
    for (const char* name : names) {
        // Compares a std::string with the name, so equal texts at different addresses count as
        // one. A null name is not allowed.
        if (std::find(out.begin(), out.end(), name) == out.end()) {
            out.emplace_back(name);
        }
    }
    return out;
}

// One district's scenery layout with the nodes a run uses in it. buildLayoutNodes, buildLabelTexts
// and sceneryNodes all read these rows, so they agree on pieces, boards and walls.
struct DistrictScenery {
    std::string layout;
    std::vector<std::string> pieces;
    std::vector<std::string> boards;
    std::string cloudHolder; // where the run hangs the clouds; empty: the Background layout
    // True when the layout must hold both wall1 and wall2.
    bool walls;
};

// The scenery picker's pieces and boards from the district table; the clouds' holder and the
// walls are the run layer's own (GamePlay::addSkyAndClouds, GamePlay::placeWalls).
const std::vector<DistrictScenery>& districts() {
    static const std::vector<DistrictScenery> table = [] {
        // Indexed by the district's level, not by its row in kDistrictTable. A new district needs
        // a row here: with a larger kDistrictCount the added rows would hold a null cloudHolder,
        // which cannot be turned into a std::string.
        const struct {
            const char* cloudHolder;
            bool walls;
        } run[kDistrictCount] = {
            {"", false}, {"sky4", true}, {"night_sky", true}, {"background2", false}};
        std::vector<DistrictScenery> out;
        for (const District& district : kDistrictTable) {
            // A scenery list may name a node more than once, but the tables built from these rows
            // need one entry per node, hence uniqueNames.
            out.push_back({district.filePath, uniqueNames(district.scenery.pieces),
                           uniqueNames(district.scenery.boards), run[district.level].cloudHolder,
                           run[district.level].walls});
        }
        return out;
    }();
    return table;
}

// The level select's pages, one per district in order.
std::vector<std::string> districtPanels() {
    // pagedViews expects the pages of levels_pageview in this order, so the order of
    // kDistrictTable is part of the result.
    std::vector<std::string> out;
    for (const District& district : kDistrictTable) {
        out.emplace_back(district.levelSelect.panel);
    }
    return out;
}

// Each entry is a layout, the names leading down to a node, and the kind the game needs it to be.
// The kind follows the use, not the name: a leaderboard button that is merely hidden is listed as
// NODE.
std::vector<AssetCatalogue::LayoutNode> buildLayoutNodes() {
    std::vector<AssetCatalogue::LayoutNode> nodes;
    // The default for pressed covers nodes that are not buttons, and the two buttons the player
    // never gets to press, SpeedJump and earnfreecoinsbtn, which are both hidden.
    auto add = [&nodes](const std::string& layout, std::vector<std::string> path, Kind kind,
                        bool pressed = false) {
        nodes.push_back({layout, std::move(path), kind, pressed});
    };

    // The three panels use the same two button names, so the panel has to be part of the path.
    // This gives six entries.
    for (const char* panel :
         {"coin_notification_panel", "rate_notification_panel", "grenade_notification_panel"}) {
        add("InfoNode.csb", {panel, "ok_button"}, Kind::BUTTON, true);
        add("InfoNode.csb", {panel, "cancel_button"}, Kind::BUTTON, true);
    }
    // The panel behind the toast; the texts that notify_text has to show are listed in
    // buildLabelTexts.
    add("InfoNode.csb", {"notification_panel"}, Kind::NODE);
    add("InfoNode.csb", {"notification_panel", "notify_text"}, Kind::LABEL);
    add("InfoNode.csb", {"notification_panel", "goldenstar"}, Kind::NODE);
    add("InfoNode.csb", {"notification_panel", "ribbon"}, Kind::NODE); // the text's width

    add("hud.csb", {"score"}, Kind::LABEL);
    // Each button carries its own "count" label, so the label is reached through the button, as in
    // Gun, then count.
    for (const char* button : {"Gun", "Helmet", "Grenade"}) {
        add("hud.csb", {button}, Kind::BUTTON, true);
        add("hud.csb", {button, "count"}, Kind::LABEL);
    }
    add("hud.csb", {"SpeedJump"}, Kind::BUTTON); // hidden, never wired
    add("hud.csb", {"SpeedJump", "count"}, Kind::LABEL);

    // Nodes differ by layout. The district at level 0 has no cloud holder and no walls, so it adds
    // just pieces, boards and board names; the one at level 1 also adds sky4, wall1 and wall2.
    for (const DistrictScenery& district : districts()) {
        for (const std::string& piece : district.pieces) {
            add(district.layout, {piece}, Kind::NODE);
        }
        for (const std::string& board : district.boards) {
            add(district.layout, {board}, Kind::NODE);
            add(district.layout, {board, "name"}, Kind::LABEL);
        }
        if (!district.cloudHolder.empty()) {
            add(district.layout, {district.cloudHolder}, Kind::NODE);
        }
        if (district.walls) {
            add(district.layout, {"wall1"}, Kind::NODE);
            add(district.layout, {"wall2"}, Kind::NODE);
        }
    }

    for (const char* button : {"titlepageplaybtn", "titlepagehowtoplaybtn", "titlepagestorebtn",
                               "titlepagesettingsbtn", "exitbtn"}) {
        add("MainScene.csb", {button}, Kind::BUTTON, true);
    }
    add("MainScene.csb", {"titlepageleaderboardbtn"}, Kind::NODE); // only hidden

    add("LEVELS.csb", {"backbutton"}, Kind::BUTTON, true);
    add("LEVELS.csb", {"storebutton"}, Kind::BUTTON, true);
    add("LEVELS.csb", {"greengem"}, Kind::NODE);
    add("LEVELS.csb", {"gems_label"}, Kind::NODE);
    add("LEVELS.csb", {"levels_pageview"}, Kind::PAGE_VIEW);
    // Each district has one page, with its card, its lock if there is one, and the arrows to its
    // neighbours. Card and lock names come from the table, while the arrows have the same names on
    // each page.
    for (const District& district : kDistrictTable) {
        const std::string panel = district.levelSelect.panel;
        add("LEVELS.csb", {"levels_pageview", panel}, Kind::PANEL);
        add("LEVELS.csb", {"levels_pageview", panel, district.levelSelect.card}, Kind::BUTTON,
            true);
        // Null means the district has no lock on its card; the test also keeps a null pointer from
        // being made into a string.
        if (district.levelSelect.lockOverlay != nullptr) {
            add("LEVELS.csb", {"levels_pageview", panel, district.levelSelect.lockOverlay},
                Kind::BUTTON, true);
        }
        // The first page has nothing to its left and the last nothing to its right. With four
        // districts, levels 1 to 3 have a left arrow and levels 0 to 2 a right one, six in all.
        if (district.level > 0) {
            add("LEVELS.csb", {"levels_pageview", panel, "arrow_left"}, Kind::BUTTON, true);
        }
        if (district.level < kDistrictCount - 1) {
            add("LEVELS.csb", {"levels_pageview", panel, "arrow_right"}, Kind::BUTTON, true);
        }
    }

    for (const char* button : {"replaybtn", "menubtn", "leaderboardlevelcomplete", "fowardbtn"}) {
        add("level completed.csb", {button}, Kind::BUTTON, true);
    }
    // The unlock message goes here; buildLabelTexts works out its possible texts from the district
    // and stop names.
    add("level completed.csb", {"awarded"}, Kind::LABEL);
    add("level completed.csb", {"goldenstar2"}, Kind::NODE);
    add("level completed.csb", {"goldenstar3"}, Kind::NODE);
    add("level completed.csb", {"NOOFCOINSTEXT"}, Kind::LABEL);
    add("level completed.csb", {"TOTALSCORENO"}, Kind::LABEL);

    add("GAMEOVER.csb", {"MENU"}, Kind::BUTTON, true);
    add("GAMEOVER.csb", {"REPLAY"}, Kind::BUTTON, true);
    add("GAMEOVER.csb", {"leaderboardbtn"}, Kind::NODE); // only hidden
    add("GAMEOVER.csb", {"MAP"}, Kind::NODE);
    add("GAMEOVER.csb", {"FORWARD"}, Kind::NODE);
    add("GAMEOVER.csb", {"score"}, Kind::LABEL);
    add("GAMEOVER.csb", {"score_Copy"}, Kind::LABEL);

    add("settings.csb", {"backbtn"}, Kind::BUTTON, true);
    add("settings.csb", {"titlepagehowtoplaybtn"}, Kind::BUTTON, true);
    add("settings.csb", {"sound_checkbox"}, Kind::NODE);
    add("settings.csb", {"soundbtn"}, Kind::NODE);
    add("settings.csb", {"credits_btn"}, Kind::BUTTON, true);
    add("CreditsLayer.csb", {"credits_backbtn"}, Kind::BUTTON, true);

    add("HOWTOPLAY.csb", {"playbtn"}, Kind::NODE);
    add("HOWTOPLAY.csb", {"backbtn"}, Kind::BUTTON, true);
    for (const char* keys : {"keys_up", "keys_down", "keys_jump", "keys_more"}) {
        add("HOWTOPLAY.csb", {keys}, Kind::NODE); // shown on a PC
    }
    add("ControlsHint.csb", {"board"}, Kind::NODE);

    add("store.csb", {"coin_label"}, Kind::LABEL);
    add("store.csb", {"greengem"}, Kind::NODE);
    add("store.csb", {"gems_label"}, Kind::NODE);
    add("store.csb", {"backbtn"}, Kind::BUTTON, true);
    add("store.csb", {"earnfreecoinsbtn"}, Kind::BUTTON); // wired, then hidden for good
    add("store.csb", {"store_pageview"}, Kind::PAGE_VIEW);
    add("store.csb", {"swipe_left"}, Kind::BUTTON, true);
    add("store.csb", {"swipe_right"}, Kind::BUTTON, true);
    // The loop variable is a std::string because two plain character arrays cannot be joined with
    // +. For "gun" the paths run through store_pageview, gun_assets_panel and gun_assets, and each
    // good adds five entries.
    for (const std::string good : {"gun", "grenade", "helmet"}) {
        std::vector<std::string> panel = {"store_pageview", good + "_assets_panel"};
        std::vector<std::string> assets = {"store_pageview", good + "_assets_panel",
                                           good + "_assets"};
        add("store.csb", panel, Kind::PANEL);
        add("store.csb", assets, Kind::NODE);
        // getbtn, price and owned are siblings, so each path starts from a fresh copy of assets.
        // Pushing onto one shared vector would put price under getbtn.
        std::vector<std::string> get = assets;
        get.push_back("getbtn");
        add("store.csb", get, Kind::BUTTON, true);
        std::vector<std::string> price = assets;
        price.push_back("price");
        add("store.csb", price, Kind::LABEL);
        std::vector<std::string> owned = assets;
        owned.push_back("owned");
        add("store.csb", owned, Kind::LABEL);
    }

    add("earnfreecoins.csb", {"score_text"}, Kind::LABEL);
    for (const char* button : {"backbtn", "viewadsbtn", "facebookbtn", "twitterbtn"}) {
        add("earnfreecoins.csb", {button}, Kind::BUTTON, true);
    }
    return nodes;
}

// Gives the texts the game can put into each label. The layouts and paths repeat the LABEL entries
// of buildLayoutNodes, so a label added or renamed there needs the same change here.
std::vector<AssetCatalogue::LabelTexts> buildLabelTexts() {
    // Outer index the district, inner index the stop; a reference to LevelManager's list, so new
    // stops show up without a change here.
    const auto& stops = AssetCatalogue::bustopNames();
    std::vector<AssetCatalogue::LabelTexts> labels = {
        {"InfoNode.csb",
         {"notification_panel", "notify_text"},
         {"LOADING....", "500 COINS AWARDED", "1000 COINS AWARDED", "PROGRESS CANNOT BE SAVED",
          "Not enough coins \u2014 " + kDigits + " more needed"}},
        {"hud.csb", {"score"}, {kDigits}},
        {"hud.csb", {"Gun", "count"}, {kDigits}},
        {"hud.csb", {"Helmet", "count"}, {kDigits}},
        {"hud.csb", {"Grenade", "count"}, {kDigits}},
        {"hud.csb", {"SpeedJump", "count"}, {kDigits}},
        {"level completed.csb", {"NOOFCOINSTEXT"}, {kDigits}},
        {"level completed.csb", {"TOTALSCORENO"}, {kDigits}},
        {"GAMEOVER.csb", {"score"}, {kDigits}},
        {"GAMEOVER.csb", {"score_Copy"}, {kDigits}},
        {"store.csb", {"coin_label"}, {kDigits}},
        {"earnfreecoins.csb", {"score_text"}, {kDigits}},
    };
    // Each price label gets all three prices, not just its own, so the table does not depend on
    // which good costs what. The names and nesting must match the store loop in buildLayoutNodes.
    for (const std::string good : {"gun", "grenade", "helmet"}) {
        labels.push_back({"store.csb",
                          {"store_pageview", good + "_assets_panel", good + "_assets", "price"},
                          {"7500", "5000", "2500"}});
        labels.push_back({"store.csb",
                          {"store_pageview", good + "_assets_panel", good + "_assets", "owned"},
                          {"YOU HAVE " + kDigits}});
    }
    // The unlock message: the next district's name, or the stop just reached (never stop 0).
    AssetCatalogue::LabelTexts awarded{"level completed.csb", {"awarded"}, {}};
    // Starts at 1 because the message names the next district, and district 0 is next after none.
    // Four names would give three messages, and an empty list none.
    for (size_t district = 1; district < AssetCatalogue::districtNames().size(); ++district) {
        awarded.texts.push_back(AssetCatalogue::districtNames()[district] + " Is Now Unlocked!");
    }
    // The same for stops: a district with five stops adds four messages, for stops 1 to 4.
    for (const auto& names : stops) {
        for (size_t stop = 1; stop < names.size(); ++stop) {
            awarded.texts.push_back(names[stop] + " Is Unlocked!");
        }
    }
    // Pushed once both loops are done, since the list takes a copy and later additions to awarded
    // would be lost.
    labels.push_back(awarded);
    // Each board names the stop the run is at.
    for (size_t district = 0; district < districts().size(); ++district) {
        // The position in districts() is also the index into stops, unchecked, so bustopNames must
        // have an entry for each row of kDistrictTable, in the same order.
        for (const std::string& board : districts()[district].boards) {
            // Each board gets the full list, stop 0 included, unlike the unlock message: two
            // boards and five stops make two entries of five texts.
            labels.push_back({districts()[district].layout, {board, "name"}, stops[district]});
        }
    }
    return labels;
}

// What each district adds to the lists below: its road tile and map, its scenery layout (a run
// loads it after its coins) and that layout's whole timeline, and the sizes the tile and the map
// must have.
void addDistrict(const District& district, std::vector<std::string>& pictures) {
    pictures.emplace_back(district.roadSprite);
    pictures.emplace_back(district.mapPicture);
}
// The element type of the list picks the overload, so withDistricts<LayoutFile> comes here. The
// stage is LOGO_AND_COIN because the other sheets are not counted on when a run loads its scenery.
void addDistrict(const District& district, std::vector<AssetCatalogue::LayoutFile>& layouts) {
    layouts.push_back({district.filePath, Loaded::LOGO_AND_COIN});
}
// The end is kToDuration instead of a frame number, so a district's timeline may change length
// without a change here.
void addDistrict(const District& district, std::vector<AssetCatalogue::FrameRange>& ranges) {
    ranges.push_back({district.filePath, 0, AssetCatalogue::kToDuration, "district scenery"});
}
// The road tile has to match in width alone, since that is the direction in which it repeats; the
// map has to cover the whole screen.
void addDistrict(const District& district, std::vector<AssetCatalogue::PictureSize>& sizes) {
    sizes.push_back({district.roadSprite, AssetCatalogue::Fit::WIDTH_EXACTLY,
                     "road tiles wrap by the screen width"});
    sizes.push_back({district.mapPicture, AssetCatalogue::Fit::COVERS,
                     "a map fills the screen from its centre"});
}

// The list, then what each district adds to it.
template <typename T> std::vector<T> withDistricts(std::vector<T> list) {
    // Appends in table order after the entries written by hand, and drops no duplicates: two
    // districts sharing a picture would list it twice. A list of a new element type needs its own
    // addDistrict overload.
    for (const District& district : kDistrictTable) {
        addDistrict(district, list);
    }
    return list;
}

} // namespace

const std::vector<std::string>& AssetCatalogue::searchOrder() {
    static const std::vector<std::string> order = {"scene3", "scene4", "sounds"};
    return order;
}

// The stages grow: LOGO has one sheet, LOGO_AND_COIN adds the coin sheet to it, and ALL is the
// whole of sheets(), seven at present. An animation or layout can count on just the sheets of its
// stage.
std::vector<std::string> AssetCatalogue::sheetsLoaded(SheetsLoaded when) {
    switch (when) {
    case SheetsLoaded::LOGO:
        return {"logo.plist"};
    case SheetsLoaded::LOGO_AND_COIN:
        return {"logo.plist", "coin.plist"};
    // Leaves the switch for the return below it, so the function ends in a value on each path, and
    // without a default label a compiler can warn about a stage added later.
    case SheetsLoaded::ALL:
        break;
    }
    return sheets();
}

const std::vector<std::string>& AssetCatalogue::pictures() {
    // The road tile and map of each district follow these, two more names per row of
    // kDistrictTable, so they are not written here.
    static const std::vector<std::string> names = withDistricts<std::string>({
        // obstacles and the overhead's bar
        "7.png",
        "8.png",
        "hole.png",
        "obstacle 1.png",
        "6.png",
        "Ramp.png",
        "overhead_stand.png",
        "overhead_bar.png",
        "block_lower.png",
        // road pickups and grenades
        "helmet.png",
        "gun.png",
        "grenade.png",
        "super speed.png",
        // the rider's power bar
        "lifefull.png",
        // bus-stop pins
        "bus_stop_pin.png",
        "bus_stop_pin2.png",
        // splash, poster, dimming overlay
        "whitebh.jpg",
        "vantuposter.jpg",
        // buttons made in code
        "bs_cart.png",
        "soundon.png",
        "soundoff.png",
        // the run HUD's extras and the PC's pause and quit dialogs, made in code
        "hud_progress_track.png",
        "hud_progress_fill.png",
        "hud_pause.png",
        "hud_pause_pressed.png",
        "menu_back.png",
        "menu_back_pressed.png",
        "dialog_board.png",
        "dialog_focus.png",
        "dialog_btn_resume.png",
        "dialog_btn_resume_pressed.png",
        "dialog_btn_leave.png",
        "dialog_btn_leave_pressed.png",
        "dialog_btn_yes.png",
        "dialog_btn_yes_pressed.png",
        "dialog_btn_no.png",
        "dialog_btn_no_pressed.png",
    });
    return names;
}

const std::vector<std::string>& AssetCatalogue::sheets() {
    // sheetsLoaded spells out logo.plist and coin.plist again for its smaller stages, so renaming
    // either means changing both places.
    static const std::vector<std::string> names = {"logo.plist",
                                                   "coin.plist",
                                                   "ditchfall.plist",
                                                   "withoutpowerups.plist",
                                                   "withhelmetsonly.plist",
                                                   "withgunonly.plist",
                                                   "combinedpowerups.plist"};
    return names;
}

const std::vector<std::string>& AssetCatalogue::particles() {
    static const std::vector<std::string> names = {"Explosioneffect.plist"};
    return names;
}

const std::vector<std::string>& AssetCatalogue::sounds() {
    static const std::vector<std::string> names = {
        "theme.aac",       "coin.aac",        "smash.aac",     "swoosh.aac",   "bike_land.aac",
        "bike_flight.aac", "vantu_sound.aac", "logosound.aac", "purchase.aac", "refused.aac"};
    return names;
}

const std::vector<AssetCatalogue::LayoutFile>& AssetCatalogue::layouts() {
    // Each layout is paired with the sheets already loaded when the game opens it. Menu screens
    // have the logo sheet alone, the run's backdrop also has the coin sheet, and what appears
    // during or after a run has them all. The district sceneries are appended by withDistricts.
    static const std::vector<LayoutFile> files = withDistricts<LayoutFile>({
        {"InfoNode.csb", Loaded::LOGO},
        {"MainScene.csb", Loaded::LOGO},
        {"LEVELS.csb", Loaded::LOGO},
        {"settings.csb", Loaded::LOGO},
        {"CreditsLayer.csb", Loaded::LOGO},
        {"HOWTOPLAY.csb", Loaded::LOGO},
        {"store.csb", Loaded::LOGO},
        {"earnfreecoins.csb", Loaded::LOGO},
        {"Background.csb", Loaded::LOGO_AND_COIN},
        {"Cloud.csb", Loaded::LOGO_AND_COIN},
        {"hud.csb", Loaded::ALL},
        {"level completed.csb", Loaded::ALL},
        {"GAMEOVER.csb", Loaded::ALL},
        {"CreditsLayer2.csb", Loaded::ALL},
        {"ControlsHint.csb", Loaded::ALL}, // a new player's first run, on a PC
    });
    return files;
}

// The first entry with exactly this name decides. A name that is not listed gets ALL, the widest
// answer, so a new layout opened earlier than that must be added to layouts() to be held to its
// real stage.
AssetCatalogue::SheetsLoaded AssetCatalogue::sheetsLoadedFor(const std::string& layout) {
    for (const LayoutFile& file : layouts()) {
        if (file.file == layout) {
            return file.loaded;
        }
    }
    return SheetsLoaded::ALL;
}

// Expands the runs in order, both ends included: "ditchfall/000%01d" from 0 to 9 and then
// "ditchfall/00%01d" for 10 and 11 give twelve names, ditchfall/0000 to ditchfall/0011. A run
// whose last is below its first gives none.
std::vector<std::string> AssetCatalogue::Animation::frames() const {
    std::vector<std::string> names;
    for (const FrameRun& run : runs) {
        for (int n = run.first; n <= run.last; ++n) {
            char printed[128];
            // The format comes from the table and must take exactly one int. A name longer than
            // 127 characters would be cut to fit, not overrun the buffer.
            std::snprintf(printed, sizeof printed, run.format.c_str(), n);
            names.emplace_back(printed);
        }
    }
    return names;
}

const std::vector<AssetCatalogue::Animation>& AssetCatalogue::animations() {
    static const std::vector<Animation> table = [] {
        std::vector<Animation> out;
        // last is a frame number, not a count, so 3 means four frames. It must stay below 10: the
        // three zeros are fixed text, and 10 would give five digits.
        auto rider = [&out](const std::string& name, const std::string& prefix, int last) {
            out.push_back({"rider " + name, {{prefix + "/000%01d", 0, last}}, Loaded::ALL});
        };
        // Looks the rider has: none (also grenade and super speed where the table says so),
        // helmet, gun; "downwithhelemt" is spelt as the game spells it.
        rider("drive", "drive", 3);
        rider("drive with helmet", "drivewithhelmet", 3);
        rider("drive with gun", "drivewithgun", 3);
        rider("up", "up", 6);
        rider("up with helmet", "upwithhelmet", 6);
        rider("up with gun", "upwithgun", 6);
        rider("down", "down", 6);
        rider("down with helmet", "downwithhelemt", 6);
        rider("down with gun", "downwithgun", 6);
        rider("jump", "jump", 8);
        rider("jump with helmet", "jumpwithhelmet", 8);
        rider("jump with gun", "jumpwithgun", 8);
        rider("jump with speed", "jumpwithspeed", 8);
        rider("crash", "collide", 8);
        rider("crash with helmet", "collidewithhelmet", 8);
        rider("crash with gun", "collidewithgun", 8);
        // The falls have twelve frames, so they cannot go through rider() and need two runs, the
        // second with one zero fewer to keep the number at four digits.
        for (const auto& [name, prefix] : std::vector<std::pair<std::string, std::string>>{
                 {"fall", "ditchfall"},
                 {"fall with helmet", "ditchfallwithhelmet"},
                 {"fall with gun", "ditchfallwithgun"}}) {
            out.push_back({"rider " + name,
                           {{prefix + "/000%01d", 0, 9}, {prefix + "/00%01d", 10, 11}},
                           Loaded::ALL});
        }
        rider("throw", "throw", 8);
        // Six frames, 0 to 5, needing nothing beyond the coin stage.
        out.push_back({"coin spin", {{"coin/000%01d", 0, 5}}, Loaded::LOGO_AND_COIN});
        // Here %04d does the padding, so a single run covers 49 frames, from logo/0000 to
        // logo/0048.
        out.push_back({"splash logo", {{"logo/%04d", 0, 48}}, Loaded::LOGO});
        return out;
    }();
    return table;
}

const std::vector<AssetCatalogue::LayoutNode>& AssetCatalogue::layoutNodes() {
    static const std::vector<LayoutNode> nodes = buildLayoutNodes();
    return nodes;
}

const std::vector<AssetCatalogue::LabelTexts>& AssetCatalogue::labelTexts() {
    static const std::vector<LabelTexts> labels = buildLabelTexts();
    return labels;
}

const std::vector<AssetCatalogue::LockOverlay>& AssetCatalogue::lockOverlays() {
    // Each entry pairs a lock with the card on the same page. Districts without a lock are left
    // out, so a position in this list is not a district's level.
    static const std::vector<LockOverlay> locks = [] {
        std::vector<LockOverlay> out;
        for (const District& district : kDistrictTable) {
            if (district.levelSelect.lockOverlay != nullptr) {
                // The path stops at the page; the lock and the card are both named relative to it,
                // matching their full paths in buildLayoutNodes.
                out.push_back({{"levels_pageview", district.levelSelect.panel},
                               district.levelSelect.lockOverlay,
                               district.levelSelect.card});
            }
        }
        return out;
    }();
    return locks;
}

const std::vector<AssetCatalogue::PagedView>& AssetCatalogue::pagedViews() {
    // The level select's pages come from the district table, so a new district adds its page by
    // itself. The store's are written by hand and must match the panel names used in
    // buildLayoutNodes.
    static const std::vector<PagedView> views = {
        {"LEVELS.csb", "levels_pageview", districtPanels(), true},
        // One page per good on sale; the store opens on page 1, so the order is the art's.
        {"store.csb",
         "store_pageview",
         {"gun_assets_panel", "grenade_assets_panel", "helmet_assets_panel"},
         false},
    };
    return views;
}

const std::vector<AssetCatalogue::FrameRange>& AssetCatalogue::frameRanges() {
    // Ranges of one layout share a timeline and may touch or overlap. Frame 105 of InfoNode ends
    // one panel's leaving and starts the next one's entry, and both toasts start at 210, the
    // shortened one stopping 50 frames sooner, at 330. The menu loop, 235 to 340, is the tail of
    // the opening. The HOWTOPLAY ranges form a chain from 0 to 200 in which each starts where the
    // one before ends, so moving one boundary means changing two entries.
    static const std::vector<FrameRange> ranges = withDistricts<FrameRange>({
        {"InfoNode.csb", 55, 105, "coin panel leaves"},
        {"InfoNode.csb", 105, 155, "rate panel enters"},
        {"InfoNode.csb", 160, 210, "rate panel leaves"},
        {"InfoNode.csb", 210, 380, "toast"},
        {"InfoNode.csb", 210, 330, "shortened toast"},
        {"InfoNode.csb", 380, 435, "grenade panel enters"},
        {"InfoNode.csb", 435, 485, "grenade panel leaves"},
        {"MainScene.csb", 0, 340, "opening"},
        {"MainScene.csb", 235, 340, "menu loop"},
        {"LEVELS.csb", 0, 35, "opening"},
        {"LEVELS.csb", 35, 55, "lock notice opens"},
        {"LEVELS.csb", 60, 75, "lock notice closes"},
        {"level completed.csb", 0, 140, "opening"},
        {"level completed.csb", 60, 90, "one or two stars"},
        {"level completed.csb", 60, 105, "three stars"},
        {"HOWTOPLAY.csb", 0, 55, "transition start"},
        {"HOWTOPLAY.csb", 55, 80, "swipe up loop"},
        {"HOWTOPLAY.csb", 80, 95, "transition up to down"},
        {"HOWTOPLAY.csb", 95, 120, "swipe down loop"},
        {"HOWTOPLAY.csb", 120, 145, "transition down to jump"},
        {"HOWTOPLAY.csb", 145, 185, "jump loop"},
        {"HOWTOPLAY.csb", 185, 200, "transition end"},
        {"GAMEOVER.csb", 0, kToDuration, "failure overlay entry"},
        {"store.csb", 0, kToDuration, "store entry"},
        {"earnfreecoins.csb", 0, kToDuration, "earn free coins entry"},
        {"CreditsLayer.csb", 0, kToDuration, "credits loop"},
        {"CreditsLayer2.csb", 0, kToDuration, "final credits"},
        {"Cloud.csb", 0, kToDuration, "clouds loop"},
    });
    return ranges;
}

const std::vector<AssetCatalogue::PictureSize>& AssetCatalogue::pictureSizes() {
    // Just the pictures whose size matters to the code are listed, each with its reason. The
    // splash background is not scaled, so it must match exactly, while the poster may be larger
    // than the screen. Each district adds its road tile and map.
    static const std::vector<PictureSize> sizes = withDistricts<PictureSize>({
        {"whitebh.jpg", Fit::SIZE_EXACTLY, "the splash shows it at scale 1 as the background"},
        {"vantuposter.jpg", Fit::COVERS, "the poster fills the screen from its corner"},
    });
    return sizes;
}

const std::vector<AssetCatalogue::SceneryNode>& AssetCatalogue::sceneryNodes() {
    static const std::vector<SceneryNode> nodes = [] {
        std::vector<SceneryNode> out;
        // Pieces and boards come first for each district, then its walls, which the last member
        // sets apart. The cloud holder is not listed here, though buildLayoutNodes does list it.
        for (const DistrictScenery& district : districts()) {
            for (const std::string& piece : district.pieces) {
                out.push_back({district.layout, piece, false});
            }
            for (const std::string& board : district.boards) {
                out.push_back({district.layout, board, false});
            }
            // The same flag decides whether buildLayoutNodes asks for the walls, so the two tables
            // name the same pair.
            if (district.walls) {
                out.push_back({district.layout, "wall1", true});
                out.push_back({district.layout, "wall2", true});
            }
        }
        return out;
    }();
    return nodes;
}

const std::vector<std::string>& AssetCatalogue::districtNames() {
    // Returned as it is, not copied, so the unlock texts built from it follow the game's own
    // names. Position 0 is the first district, which buildLabelTexts skips.
    return LevelManager::levelNames;
}

const std::vector<std::vector<std::string>>& AssetCatalogue::bustopNames() {
    // One inner list per district, which buildLabelTexts uses twice: without stop 0 for the unlock
    // messages and whole for the boards.
    return LevelManager::bustopNames;
}
