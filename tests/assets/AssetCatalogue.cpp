#include "AssetCatalogue.h"

#include <cstdio>

using Kind = AssetCatalogue::Kind;
using Loaded = AssetCatalogue::SheetsLoaded;

namespace {

const std::string DIGITS = "0123456789";

struct District {
    std::string layout;
    std::vector<std::string> pieces;
    std::vector<std::string> boards;
    std::string cloudHolder; // where the run hangs the clouds; empty: the Background layout
    bool walls;
};

// The scenery picker's pieces and boards, the clouds' holder and the walls, by district.
const std::vector<District>& districts() {
    static const std::vector<District> table = {
        {"GamePlay.csb",
         {"Bridge", "Foga", "Beach", "Cafe"},
         {"Bustop1", "Bustop2", "Bustop3", "Bustop4"},
         "",
         false},
        {"Scene4.csb",
         {"rockHouse", "building", "Trees1", "Trees2", "market", "building2", "building3",
          "building4", "building5"},
         {"Bustop1", "Bustop2", "Bustop3", "Bustop4"},
         "sky4",
         true},
        {"Scene3.csb",
         {"national", "statdium", "building", "stadium"},
         {"Bustop"},
         "night_sky",
         true},
        {"lekki.csb",
         {"rockHouse", "Beach", "Trees1", "Trees2", "market", "Foga", "Cafe"},
         {"Bustop1", "Bustop2", "Bustop3", "Bustop4"},
         "background2",
         false},
    };
    return table;
}

std::vector<AssetCatalogue::LayoutNode> buildLayoutNodes() {
    std::vector<AssetCatalogue::LayoutNode> nodes;
    auto add = [&nodes](const std::string& layout, std::vector<std::string> path, Kind kind,
                        bool pressed = false) {
        nodes.push_back({layout, std::move(path), kind, pressed});
    };

    for (const char* panel :
         {"coin_notification_panel", "rate_notification_panel", "grenade_notification_panel"}) {
        add("InfoNode.csb", {panel, "ok_button"}, Kind::BUTTON, true);
        add("InfoNode.csb", {panel, "cancel_button"}, Kind::BUTTON, true);
    }
    add("InfoNode.csb", {"notification_panel"}, Kind::NODE);
    add("InfoNode.csb", {"notification_panel", "notify_text"}, Kind::LABEL);
    add("InfoNode.csb", {"notification_panel", "goldenstar"}, Kind::NODE);
    add("InfoNode.csb", {"notification_panel", "ribbon"}, Kind::NODE); // the text's width

    add("hud.csb", {"score"}, Kind::LABEL);
    for (const char* button : {"Gun", "Helmet", "Grenade"}) {
        add("hud.csb", {button}, Kind::BUTTON, true);
        add("hud.csb", {button, "count"}, Kind::LABEL);
    }
    add("hud.csb", {"SpeedJump"}, Kind::BUTTON); // hidden, never wired
    add("hud.csb", {"SpeedJump", "count"}, Kind::LABEL);

    for (const District& district : districts()) {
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
    for (int district = 1; district <= 4; ++district) {
        std::string panel = "level" + std::to_string(district) + "_panel";
        std::string button = "level" + std::to_string(district);
        add("LEVELS.csb", {"levels_pageview", panel}, Kind::PANEL);
        add("LEVELS.csb", {"levels_pageview", panel, button}, Kind::BUTTON, true);
        if (district > 1) {
            add("LEVELS.csb", {"levels_pageview", panel, button + "locked"}, Kind::BUTTON, true);
            add("LEVELS.csb", {"levels_pageview", panel, "arrow_left"}, Kind::BUTTON, true);
        }
        if (district < 4) {
            add("LEVELS.csb", {"levels_pageview", panel, "arrow_right"}, Kind::BUTTON, true);
        }
    }

    for (const char* button : {"replaybtn", "menubtn", "leaderboardlevelcomplete", "fowardbtn"}) {
        add("level completed.csb", {button}, Kind::BUTTON, true);
    }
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

    add("store.csb", {"coin_label"}, Kind::LABEL);
    add("store.csb", {"greengem"}, Kind::NODE);
    add("store.csb", {"gems_label"}, Kind::NODE);
    add("store.csb", {"backbtn"}, Kind::BUTTON, true);
    add("store.csb", {"earnfreecoinsbtn"}, Kind::BUTTON); // wired, then hidden for good
    add("store.csb", {"store_pageview"}, Kind::PAGE_VIEW);
    add("store.csb", {"swipe_left"}, Kind::BUTTON, true);
    add("store.csb", {"swipe_right"}, Kind::BUTTON, true);
    for (const std::string good : {"gun", "grenade", "helmet"}) {
        std::vector<std::string> panel = {"store_pageview", good + "_assets_panel"};
        std::vector<std::string> assets = {"store_pageview", good + "_assets_panel",
                                           good + "_assets"};
        add("store.csb", panel, Kind::PANEL);
        add("store.csb", assets, Kind::NODE);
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

std::vector<AssetCatalogue::LabelTexts> buildLabelTexts() {
    const auto& stops = AssetCatalogue::bustopNames();
    std::vector<AssetCatalogue::LabelTexts> labels = {
        {"InfoNode.csb",
         {"notification_panel", "notify_text"},
         {"LOADING....", "500 COINS AWARDED", "1000 COINS AWARDED", "PROGRESS CANNOT BE SAVED",
          "Not enough coins \u2014 " + DIGITS + " more needed"}},
        {"hud.csb", {"score"}, {DIGITS}},
        {"hud.csb", {"Gun", "count"}, {DIGITS}},
        {"hud.csb", {"Helmet", "count"}, {DIGITS}},
        {"hud.csb", {"Grenade", "count"}, {DIGITS}},
        {"hud.csb", {"SpeedJump", "count"}, {DIGITS}},
        {"level completed.csb", {"NOOFCOINSTEXT"}, {DIGITS}},
        {"level completed.csb", {"TOTALSCORENO"}, {DIGITS}},
        {"GAMEOVER.csb", {"score"}, {DIGITS}},
        {"GAMEOVER.csb", {"score_Copy"}, {DIGITS}},
        {"store.csb", {"coin_label"}, {DIGITS}},
        {"earnfreecoins.csb", {"score_text"}, {DIGITS}},
    };
    for (const std::string good : {"gun", "grenade", "helmet"}) {
        labels.push_back({"store.csb",
                          {"store_pageview", good + "_assets_panel", good + "_assets", "price"},
                          {"7500", "5000", "2500"}});
        labels.push_back({"store.csb",
                          {"store_pageview", good + "_assets_panel", good + "_assets", "owned"},
                          {"YOU HAVE " + DIGITS}});
    }
    // The unlock message: the next district's name, or the stop just reached (never stop 0).
    AssetCatalogue::LabelTexts awarded{"level completed.csb", {"awarded"}, {}};
    for (size_t district = 1; district < AssetCatalogue::districtNames().size(); ++district) {
        awarded.texts.push_back(AssetCatalogue::districtNames()[district] + " Is Now Unlocked!");
    }
    for (const auto& names : stops) {
        for (size_t stop = 1; stop < names.size(); ++stop) {
            awarded.texts.push_back(names[stop] + " Is Unlocked!");
        }
    }
    labels.push_back(awarded);
    // Each board names the stop the run is at.
    for (size_t district = 0; district < districts().size(); ++district) {
        for (const std::string& board : districts()[district].boards) {
            labels.push_back({districts()[district].layout, {board, "name"}, stops[district]});
        }
    }
    return labels;
}

} // namespace

const std::vector<std::string>& AssetCatalogue::searchOrder() {
    static const std::vector<std::string> order = {"scene3", "scene4", "sounds"};
    return order;
}

std::vector<std::string> AssetCatalogue::sheetsLoaded(SheetsLoaded when) {
    switch (when) {
    case SheetsLoaded::LOGO:
        return {"logo.plist"};
    case SheetsLoaded::LOGO_AND_COIN:
        return {"logo.plist", "coin.plist"};
    case SheetsLoaded::ALL:
        break;
    }
    return sheets();
}

const std::vector<std::string>& AssetCatalogue::pictures() {
    static const std::vector<std::string> names = {
        // road tiles, by district
        "2lanes.png", "3lanes.png", "4lanes.png", "5lanes",
        // obstacles and the overhead's bar
        "7.png", "8.png", "hole.png", "obstacle 1.png", "6.png", "Ramp.png", "overhead_stand.png",
        "overhead_bar.png", "block_lower.png",
        // road pickups and grenades
        "helmet.png", "gun.png", "grenade.png", "super speed.png",
        // the rider's power bar
        "lifefull.png",
        // bus-stop pins and maps
        "bus_stop_pin.png", "bus_stop_pin2.png", "marina.jpg", "mushin.jpg", "lere_bridge.jpg",
        "lekki.jpg",
        // splash, poster, dimming overlay
        "whitebh.jpg", "vantuposter.jpg",
        // buttons made in code
        "bs_cart.png", "soundon.png", "soundoff.png"};
    return names;
}

const std::vector<std::string>& AssetCatalogue::sheets() {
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
    static const std::vector<LayoutFile> files = {
        {"InfoNode.csb", Loaded::LOGO},
        {"MainScene.csb", Loaded::LOGO},
        {"LEVELS.csb", Loaded::LOGO},
        {"settings.csb", Loaded::LOGO},
        {"CreditsLayer.csb", Loaded::LOGO},
        {"HOWTOPLAY.csb", Loaded::LOGO},
        {"store.csb", Loaded::LOGO},
        {"earnfreecoins.csb", Loaded::LOGO},
        {"GamePlay.csb", Loaded::LOGO_AND_COIN},
        {"Scene4.csb", Loaded::LOGO_AND_COIN},
        {"Scene3.csb", Loaded::LOGO_AND_COIN},
        {"lekki.csb", Loaded::LOGO_AND_COIN},
        {"Background.csb", Loaded::LOGO_AND_COIN},
        {"Cloud.csb", Loaded::LOGO_AND_COIN},
        {"hud.csb", Loaded::ALL},
        {"level completed.csb", Loaded::ALL},
        {"GAMEOVER.csb", Loaded::ALL},
        {"CreditsLayer2.csb", Loaded::ALL},
    };
    return files;
}

AssetCatalogue::SheetsLoaded AssetCatalogue::sheetsLoadedFor(const std::string& layout) {
    for (const LayoutFile& file : layouts()) {
        if (file.file == layout) {
            return file.loaded;
        }
    }
    return SheetsLoaded::ALL;
}

std::vector<std::string> AssetCatalogue::Animation::frames() const {
    std::vector<std::string> names;
    for (const FrameRun& run : runs) {
        for (int n = run.first; n <= run.last; ++n) {
            char printed[128];
            std::snprintf(printed, sizeof printed, run.format.c_str(), n);
            names.emplace_back(printed);
        }
    }
    return names;
}

const std::vector<AssetCatalogue::Animation>& AssetCatalogue::animations() {
    static const std::vector<Animation> table = [] {
        std::vector<Animation> out;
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
        for (const auto& [name, prefix] : std::vector<std::pair<std::string, std::string>>{
                 {"fall", "ditchfall"},
                 {"fall with helmet", "ditchfallwithhelmet"},
                 {"fall with gun", "ditchfallwithgun"}}) {
            out.push_back({"rider " + name,
                           {{prefix + "/000%01d", 0, 9}, {prefix + "/00%01d", 10, 11}},
                           Loaded::ALL});
        }
        rider("throw", "throw", 8);
        out.push_back({"coin spin", {{"coin/000%01d", 0, 5}}, Loaded::LOGO_AND_COIN});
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
    static const std::vector<LockOverlay> locks = {
        {{"levels_pageview", "level2_panel"}, "level2locked", "level2"},
        {{"levels_pageview", "level3_panel"}, "level3locked", "level3"},
        {{"levels_pageview", "level4_panel"}, "level4locked", "level4"},
    };
    return locks;
}

const std::vector<AssetCatalogue::PagedView>& AssetCatalogue::pagedViews() {
    static const std::vector<PagedView> views = {
        {"LEVELS.csb",
         "levels_pageview",
         {"level1_panel", "level2_panel", "level3_panel", "level4_panel"},
         true},
        // One page per good on sale; the store opens on page 1, so the order is the art's.
        {"store.csb",
         "store_pageview",
         {"gun_assets_panel", "grenade_assets_panel", "helmet_assets_panel"},
         false},
    };
    return views;
}

const std::vector<AssetCatalogue::FrameRange>& AssetCatalogue::frameRanges() {
    static const std::vector<FrameRange> ranges = {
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
        {"GAMEOVER.csb", 0, TO_DURATION, "failure overlay entry"},
        {"store.csb", 0, TO_DURATION, "store entry"},
        {"earnfreecoins.csb", 0, TO_DURATION, "earn free coins entry"},
        {"CreditsLayer.csb", 0, TO_DURATION, "credits loop"},
        {"CreditsLayer2.csb", 0, TO_DURATION, "final credits"},
        {"GamePlay.csb", 0, TO_DURATION, "district scenery"},
        {"Scene4.csb", 0, TO_DURATION, "district scenery loop"},
        {"Scene3.csb", 0, TO_DURATION, "district scenery"},
        {"lekki.csb", 0, TO_DURATION, "district scenery"},
        {"Cloud.csb", 0, TO_DURATION, "clouds loop"},
    };
    return ranges;
}

const std::vector<AssetCatalogue::PictureSize>& AssetCatalogue::pictureSizes() {
    static const std::vector<PictureSize> sizes = {
        {"2lanes.png", Fit::WIDTH_EXACTLY, "road tiles wrap by the screen width"},
        {"3lanes.png", Fit::WIDTH_EXACTLY, "road tiles wrap by the screen width"},
        {"4lanes.png", Fit::WIDTH_EXACTLY, "road tiles wrap by the screen width"},
        {"5lanes", Fit::WIDTH_EXACTLY, "road tiles wrap by the screen width"},
        {"whitebh.jpg", Fit::SIZE_EXACTLY, "the splash shows it at scale 1 as the background"},
        {"vantuposter.jpg", Fit::COVERS, "the poster fills the screen from its corner"},
        {"marina.jpg", Fit::COVERS, "a map fills the screen from its centre"},
        {"mushin.jpg", Fit::COVERS, "a map fills the screen from its centre"},
        {"lere_bridge.jpg", Fit::COVERS, "a map fills the screen from its centre"},
        {"lekki.jpg", Fit::COVERS, "a map fills the screen from its centre"},
    };
    return sizes;
}

const std::vector<AssetCatalogue::SceneryNode>& AssetCatalogue::sceneryNodes() {
    static const std::vector<SceneryNode> nodes = [] {
        std::vector<SceneryNode> out;
        for (const District& district : districts()) {
            for (const std::string& piece : district.pieces) {
                out.push_back({district.layout, piece, false});
            }
            for (const std::string& board : district.boards) {
                out.push_back({district.layout, board, false});
            }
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
    static const std::vector<std::string> names = {"MARINA", "MUSHIN", "LERE", "LEKKI"};
    return names;
}

const std::vector<std::vector<std::string>>& AssetCatalogue::bustopNames() {
    static const std::vector<std::vector<std::string>> names = {
        {"Leventis", "Broad Street", "Barracks", "Officer Mess", "TBS Terminal", "Bonny Camp",
         "Legico", "Federal Palace", "Silverbird Taxi Park"},
        {"Isolo", "Olosha", "Ap", "OlorunShogo", "Challenge", "Coca-cola"},
        {"Costain", "Alaka", "Stadium", "Teslim Balogun", "Barracks", "Baba-ijebu", "Ojuelegba"},
        {"Lekki Phase 1", "New Market", "Jazz 38", "Mobolaji Johnson", "Elf", "Chisco", "Ilasan",
         "Salem", "Igbo Efon", "Kings Guard", "Chevron", "2nd Tollgate", "Total", "Ikota"},
    };
    return names;
}
