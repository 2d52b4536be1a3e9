// The shop screens: "store.csb" (one page per power-up on sale) and "earnfreecoins.csb".
// Both are whole screens pushed over the game, so each brings its own background.
#include "panels/PanelLayouts.h"

#include "fonts/FontNames.h"
#include "panels/PanelArt.h"
#include "panels/PanelMotion.h"

namespace art::panels {

namespace {

// The balance plate at the top right: the plate, and the label left-aligned beside its coin.
const double kBoxX = 1650, kBoxY = 975;

// The label is anchored at its left edge, so a longer number grows to the right and never over the
// coin. It opens four frames after the plate: a start of 12 gives 12 for the plate and 16 for the
// label. The name is a parameter because the two screens call the label differently.
void addBalance(Layout& layout, const std::string& labelName, int start) {
    layout.root().add(sprite("coin_box", pic::kCoinBox).pos(kBoxX, kBoxY).scale(0));
    layout.root().add(
        label(labelName, "0", fonts::kNumber).anchor(0, 0.5).pos(kBoxX - 110, kBoxY - 6).scale(0));
    layout.track("coin_box", "scale", popIn(start, 14));
    layout.track(labelName, "scale", popIn(start + 4, 14));
}

// Uses the balance plate's height, so the two line up along the top of the screen.
void addBack(Layout& layout, int start) {
    layout.root().add(buttonNode("backbtn", btn::back()).pos(120, kBoxY).scale(0));
    layout.track("backbtn", "scale", popIn(start, 14));
}

struct Good {
    const char* id; // "gun": gun_assets_panel, gun_assets, gun.png
    const char* name;
    const char* description;
    // Applied to the picture alone; the rest of the card keeps its size.
    double pictureScale;
};

LayoutNode page(const Good& good) {
    const double h = geo::kCardH;
    std::string id = good.id;
    LayoutNode assets = node(id + "_assets");
    assets.add(sprite("picture", id + ".png").pos(290, h - 300).scale(good.pictureScale));
    assets.add(label("name", good.name, fonts::kTitle).pos(785, h - 110).scale(0.62));
    assets.add(text("description", good.description, fonts::kText, 32)
                   .set("align", "center")
                   .size(380, 110)
                   .pos(785, h - 228));
    assets.add(sprite("coin", pic::kCoin).pos(672, h - 385));
    assets.add(label("price", "0", fonts::kNumber).anchor(0, 0.5).pos(724, h - 392));
    // The game greys BUY while the coins fall short and writes how many the player has here,
    // under the good's picture.
    assets.add(buttonNode("getbtn", btn::buy()).pos(785, h - 530));
    assets.add(label("owned", "YOU HAVE 0", fonts::kText).pos(290, h - 580).colour(255, 214, 96));
    LayoutNode card = panel(id + "_assets_panel", geo::kCardW, geo::kCardH);
    card.set("image", pic::kStoreCard);
    card.add(std::move(assets));
    return card;
}

} // namespace

void makeStore(Output& out) {
    Layout layout("root", 40);
    LayoutNode& root = layout.root();
    root.size(1920, 1080);
    root.add(sprite("background", pic::kStoreBackground).anchor(0, 0));
    root.add(label("title", "STORE", fonts::kTitle).pos(960, 975));
    layout.track("title", "position", dropIn(960, 975, 0, 24, 320));
    addBack(layout, 10);
    addBalance(layout, "coin_label", 12);
    // Gems are not sold; the game hides them, they sit under the coins.
    root.add(sprite("greengem", pic::kGem).pos(kBoxX - 152, kBoxY - 100));
    root.add(label("gems_label", "0", fonts::kNumber).anchor(0, 0.5).pos(kBoxX - 110, kBoxY - 106));
    root.add(buttonNode("earnfreecoinsbtn", btn::freeCoins()).pos(1680, 90));

    // Cheapest first; the game opens page 1, the grenade the grenade notice sends people for.
    const Good goods[] = {
        {"helmet", "HELMET", "Absorbs crashes while its bar lasts", 1.3},
        {"grenade", "GRENADE", "Throw it to blow up an obstacle in your lane", 1.7},
        {"gun", "GUN", "Clears the obstacles ahead in your lane", 1.3},
    };
    LayoutNode view = pageView("store_pageview", geo::kCardW, geo::kCardH);
    view.pos(geo::kCardX, geo::kCardY - 700).set("page", 1);
    for (const Good& good : goods)
        view.add(page(good));
    root.add(std::move(view));
    layout.track("store_pageview", "position",
                 {{0, numberPair(geo::kCardX, geo::kCardY - 700), "out"},
                  {22, numberPair(geo::kCardX, geo::kCardY + 16), "inOut"},
                  {30, numberPair(geo::kCardX, geo::kCardY)}});
    // Buttons that turn the pages; the game hides the one pointing past the first or last page.
    const double arrowDX = geo::kCardW / 2.0 + 85;
    root.add(buttonNode("swipe_left", {pic::kSwipeLeft, pic::kSwipeLeftPressed, ""})
                 .pos(geo::kCardX - arrowDX, geo::kCardY)
                 .scale(0));
    root.add(buttonNode("swipe_right", {pic::kSwipeRight, pic::kSwipeRightPressed, ""})
                 .pos(geo::kCardX + arrowDX, geo::kCardY)
                 .scale(0));
    layout.track("swipe_left", "scale", popIn(24, 14));
    layout.track("swipe_right", "scale", popIn(26, 14));
    out.layout("store.csb", layout);
}

void makeEarnFreeCoins(Output& out) {
    // The last button is done at 28 + 14 = 42, which leaves three still frames at the end.
    Layout layout("root", 45);
    LayoutNode& root = layout.root();
    root.size(1920, 1080);
    root.add(sprite("background", pic::kFreeCoinsBackground).anchor(0, 0));
    root.add(sprite("board", pic::kFreeCoinsBoard).pos(geo::kFreeCoinsX, geo::kFreeCoinsY + 1100));
    layout.track("board", "position", dropIn(geo::kFreeCoinsX, geo::kFreeCoinsY, 0, 26));
    addBack(layout, 10);
    addBalance(layout, "score_text", 12);
    // The board's top edge. The offers measure py down from it, so the first button sits 230 below
    // the edge and the others follow 160 apart.
    const double top = geo::kFreeCoinsY + geo::kFreeCoinsH / 2.0;
    struct Offer {
        const char* name;
        ButtonPictures pictures;
        double py;
        int start;
    };
    // The first button starts at 20, shortly before the board lands at 26, and the others follow
    // four frames apart.
    const Offer offers[] = {{"viewadsbtn", btn::watchAd(), 230, 20},
                            {"facebookbtn", btn::like(), 390, 24},
                            {"twitterbtn", btn::follow(), 550, 28}};
    for (const Offer& o : offers) {
        root.add(buttonNode(o.name, o.pictures).pos(geo::kFreeCoinsX, top - o.py).scale(0));
        layout.track(o.name, "scale", popIn(o.start, 14));
    }
    out.layout("earnfreecoins.csb", layout);
}

} // namespace art::panels
