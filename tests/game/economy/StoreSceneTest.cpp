/*
 * Plays the store screen as a player would, with taps, keys and a swipe, and compares what is
 * drawn and heard with the balances StoreEngine holds. The fixture runs a plain scene and pushes
 * the store over it, so a closed store shows as that scene running alone again. The helpers walk
 * from the running scene to the layout, the page view and a good's page on each call, keeping no
 * pointers to the store between openings. Time is stepped between actions so that page turns,
 * counts and notices can play out before they are checked.
 */
#include "EconomyTest.h"

#include "app/TabrelScene.h"
#include "goods/Store.h"
#include "economy/StoreScene.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/InputEvent.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

using engine::KeyCode;
using engine::Node;
using engine::Vec2;

namespace {

struct Good {
    const char* itemId;
    const char* page; // the page's prefix in "store.csb"
    int price;
};
// Prices are written out here instead of being read from the catalogue, so the tests notice when a
// price on a page or a charge changes.
const Good kSold[] = {
    {"gun", "gun", 7500}, {"grenade", "grenade", 5000}, {"helmet", "helmet", 2500}};

} // namespace

// The store pushed over a plain screen, its entry animation played out.
class StoreSceneTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        engine::Scene* below = engine::Scene::create();
        below->addChild(engine::Layer::create());
        below_ = below;
        director()->runWithScene(below);
        stepFrames(1);
    }

    // The full second lets the entry animation finish before anything is tapped. A failed ASSERT
    // leaves only this helper, so the calling test still runs on.
    void openStore() {
        director()->pushScene(StoreScene::createScene());
        stepSeconds(1.0);
        ASSERT_NE(storeScreen(), nullptr) << "the store is not the running scene";
    }

    // The store is looked for as the running scene's first child. The plain scene has an ordinary
    // layer there, for which the cast gives null, and that is how a test can tell that the store
    // is not open.
    StoreScene* storeScreen() const {
        engine::Scene* running = director()->getRunningScene();
        if (!running || running->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<StoreScene*>(running->getChildren().at(0));
    }

    // Needs an open store with its layout loaded, since neither pointer is checked. The test that
    // runs without a layout must therefore stay away from this helper and those built on it.
    Node* layoutNode(const std::string& name) const {
        return storeScreen()->getLayout()->getChildByName(name);
    }

    engine::ui::PageView* pages() const {
        return dynamic_cast<engine::ui::PageView*>(layoutNode("store_pageview"));
    }

    // A missing panel gives null here, but the helpers that read a button or label use the result
    // unchecked, so the good has to be a page prefix from kSold.
    Node* pageContent(const std::string& good) const {
        Node* panel = pages()->getChildByName(good + "_assets_panel");
        return panel ? panel->getChildByName(good + "_assets") : nullptr;
    }

    // Turns the page view to the good's page so its button can be touched.
    void showPage(const std::string& good) {
        Node* panel = pages()->getChildByName(good + "_assets_panel");
        ASSERT_NE(panel, nullptr);
        // The page is found by comparing panel pointers, so the tests do not depend on the order
        // of the pages. The half second afterwards lets the scroll settle.
        const auto& all = pages()->getPages();
        for (size_t i = 0; i < all.size(); ++i) {
            if (all.at(i) == panel) {
                pages()->scrollToPage(static_cast<int>(i));
            }
        }
        stepSeconds(0.5);
    }

    // Half the content size is the centre in the node's own coordinates; the conversion adds the
    // position of its parents. Take the point after a page turn, since the scroll moves the button
    // and an earlier point would miss it.
    static Vec2 centreOf(const Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }

    // Taps a point on the screen, not the button object, so showPage() has to bring the good's
    // page into view first.
    void pressBuy(const std::string& good) {
        tap(centreOf(pageContent(good)->getChildByName("getbtn")));
    }

    // The figure as drawn, which lags behind coins() while a purchase is being counted down.
    std::string coinText() const { return storeScreen()->getCoinLabel()->getString(); }

    engine::ui::Button* buyButton(const std::string& good) const {
        return dynamic_cast<engine::ui::Button*>(pageContent(good)->getChildByName("getbtn"));
    }
    std::string ownedText(const std::string& good) const {
        auto* owned = dynamic_cast<engine::ui::Text*>(pageContent(good)->getChildByName("owned"));
        return owned ? owned->getString() : "(no owned label)";
    }
    // BUY drawn as the layout's disabled picture, while the button still takes touches.
    bool buyLooksShort(const std::string& good) const {
        engine::ui::Button* buy = buyButton(good);
        return buy->getNormalTextureName() == buy->getDisabledTextureName();
    }

    // The toast on screen, "" when the overlay is hidden.
    std::string notice() const {
        return storeScreen()->getInfoNode()->isVisible()
                   ? storeScreen()->getNotificationText()->getString()
                   : "";
    }

    // Whether an effect of the file is sounding now.
    static bool soundPlaying(const std::string& file) {
        auto state = engine::AudioEngine::getInstance()->snapshot();
        return std::any_of(state.effects.begin(), state.effects.end(),
                           [&](const auto& effect) { return effect.file == file; });
    }

    // The stack size is checked too, so that a scene left over on the stack does not pass for a
    // closed store.
    bool storeClosed() const {
        return director()->getRunningScene() == below_ && director()->getSceneStackSize() == 1;
    }

    // Not owned here; it serves only for comparison in storeClosed().
    engine::Scene* below_ = nullptr;
};

TEST_F(StoreSceneTest, ShowsTheCoinsAndPricesAndHidesGemsAndEarnFreeCoins) {
    ASSERT_TRUE(store()->giveItem("coins", 1234));
    openStore();
    EXPECT_EQ(coinText(), "1234");
    for (const char* hidden : {"greengem", "gems_label", "earnfreecoinsbtn"}) {
        // A node absent from the layout stops the test here, so that hidden is not confused with
        // missing.
        ASSERT_NE(layoutNode(hidden), nullptr) << hidden;
        EXPECT_FALSE(layoutNode(hidden)->isVisible()) << hidden;
    }
    for (const Good& good : kSold) {
        auto* price =
            dynamic_cast<engine::ui::Text*>(pageContent(good.page)->getChildByName("price"));
        ASSERT_NE(price, nullptr) << good.page;
        EXPECT_EQ(price->getString(), std::to_string(good.price)) << good.page;
    }
    // The store opens on the second page; the arrow test expects the same page as
    // StoreScene::kFirstPage.
    EXPECT_EQ(pages()->getCurrentPageIndex(), 1);
    EXPECT_EQ(storeScreen()->getChildByName("store_pageview"), nullptr)
        << "the layout is one child of the screen, under the overlay";
    EXPECT_EQ(storeScreen()->getLayout()->getLocalZOrder(), 0);
}

TEST_F(StoreSceneTest, EachReleaseOfABuyButtonBuysOneUnitWhileTheCoinsLast) {
    for (const Good& good : kSold) {
        SCOPED_TRACE(good.itemId);
        // Enough for two units and one coin short of a third. For the gun that is 15000 + 7499 =
        // 22499, so three presses buy two and leave 7499.
        ASSERT_TRUE(store()->giveItem("coins", 2 * good.price + good.price - 1));
        openStore();
        showPage(good.page);
        for (int press = 0; press < 3; ++press) {
            pressBuy(good.page);
        }
        EXPECT_EQ(store()->getItem(good.itemId), 2);
        EXPECT_EQ(coins(), good.price - 1);
        EXPECT_EQ(coinText(), std::to_string(good.price - 1));
        // Spend the rest so the next good starts from nothing.
        ASSERT_TRUE(store()->takeItem("coins", good.price - 1));
        pressKey(KeyCode::BACK);
        ASSERT_TRUE(storeClosed());
    }
}

TEST_F(StoreSceneTest, AGunNeedsTheWholePriceAndThenLeavesNoCoins) {
    ASSERT_TRUE(store()->giveItem("coins", 7499));
    openStore();
    showPage("gun");
    pressBuy("gun");
    EXPECT_EQ(coinText(), "7499");
    EXPECT_EQ(store()->getItem("gun"), 0);

    // The coin is given behind the open screen's back, so the next press has to use the current
    // balance rather than the 7499 that was drawn.
    ASSERT_TRUE(store()->giveItem("coins", 1));
    pressBuy("gun");
    // The balance is already 0, but the figure needs this long to count down to it.
    stepSeconds(StoreScene::kCountSeconds);
    EXPECT_EQ(coinText(), "0");
    EXPECT_EQ(store()->getItem("gun"), 1);
}

TEST_F(StoreSceneTest, ATouchReleasedOffTheButtonBuysNothing) {
    ASSERT_TRUE(store()->giveItem("coins", 5000));
    openStore();
    showPage("grenade");
    Vec2 button = centreOf(pageContent("grenade")->getChildByName("getbtn"));
    touchDown(button);
    stepFrames(1);
    // The touch began on the button and keeps its x; only y moves away, so the place of release
    // alone decides that nothing is bought.
    touchUp(Vec2(button.x, 1070));
    stepFrames(1);
    EXPECT_EQ(store()->getItem("grenade"), 0);
    EXPECT_EQ(coins(), 5000);
}

TEST_F(StoreSceneTest, TheBackButtonClosesTheStore) {
    openStore();
    tap(centreOf(layoutNode("backbtn")));
    stepFrames(1);
    EXPECT_TRUE(storeClosed());
}

TEST_F(StoreSceneTest, BackAndBackspaceCloseTheStoreAndOtherKeysDoNothing) {
    for (KeyCode ignored : {KeyCode::ENTER, KeyCode::SPACE, KeyCode::MENU, KeyCode::A}) {
        openStore();
        pressKey(ignored);
        EXPECT_NE(storeScreen(), nullptr) << static_cast<int>(ignored);
        // The ignored key left the store open, so it is popped by hand. Otherwise the next round
        // would push a second store on top of it.
        director()->popScene();
        stepFrames(1);
    }
    for (KeyCode closing : {KeyCode::BACK, KeyCode::BACKSPACE}) {
        openStore();
        pressKey(closing);
        EXPECT_TRUE(storeClosed()) << static_cast<int>(closing);
    }
}

TEST_F(StoreSceneTest, TwoBackPressesInOneFrameCloseOnlyTheStore) {
    openStore();
    for (int press = 0; press < 2; ++press) {
        engine::InputEvent up;
        up.type = engine::InputEvent::Type::KEY_UP;
        up.key = KeyCode::BACK;
        // Both releases are queued before any frame is stepped, so they arrive together. If each
        // popped a scene, the second would take the plain scene below, which the stack size and
        // isEnded() would show.
        director()->queueInput(up);
    }
    stepFrames(2);
    EXPECT_TRUE(storeClosed());
    EXPECT_FALSE(director()->isEnded());
}

TEST_F(StoreSceneTest, TheNotificationPanelsOpenThisStore) {
    ASSERT_TRUE(TabrelScene::storeSceneFactory);
    director()->pushScene(TabrelScene::storeSceneFactory());
    stepSeconds(1.0);
    EXPECT_NE(storeScreen(), nullptr);
}

TEST_F(StoreSceneTest, WithoutItsLayoutTheStoreIsEmptyButTheBackKeyStillCloses) {
    // The data folder becomes the only place to search and holds no layout, so loading fails.
    // openStore() is not used, and only helpers that need no layout are called from here on.
    engine::FileUtils::getInstance()->setSearchPaths({dataDir()});
    director()->pushScene(StoreScene::createScene());
    stepFrames(2);
    ASSERT_NE(storeScreen(), nullptr);
    EXPECT_EQ(storeScreen()->getLayout(), nullptr);
    EXPECT_TRUE(logged("couldnt load csb"));
    pressKey(KeyCode::BACKSPACE);
    EXPECT_TRUE(storeClosed());
}

TEST_F(StoreSceneTest, SaysSoWhileProgressCannotBeSaved) {
    openStore();
    EXPECT_FALSE(storeScreen()->getInfoNode()->isVisible()) << "no notice when all is well";
    pressKey(KeyCode::BACK);

    // Done while the store is closed, so the notice checked next has to come from opening the
    // screen and not from a press.
    ASSERT_TRUE(goods::Store::getInstance()->initializeReadOnly(VantuRiderAssets::create(),
                                                                  "economy.key is missing"));
    openStore();
    EXPECT_TRUE(storeScreen()->getInfoNode()->isVisible());
    EXPECT_EQ(storeScreen()->getNotificationText()->getString(), StoreScene::kCannotSaveNotice);
    // Longer than the notice of an ordinary refusal lasts, which is gone three seconds after the
    // press.
    stepSeconds(5);
    EXPECT_TRUE(storeScreen()->getInfoNode()->isVisible()) << "for as long as the store is open";
}

TEST_F(StoreSceneTest, ARefusedPurchaseBuzzesAndSaysHowManyCoinsAreMissing) {
    // The missing coins are the price less the balance: 7500 - 7499 = 1, 5000 - 1200 = 3800 and
    // 2500 - 0 = 2500.
    const struct {
        const char* good;
        int coins;
        int missing;
    } cases[] = {{"gun", 7499, 1}, {"grenade", 1200, 3800}, {"helmet", 0, 2500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.good);
        // Together with the next line this sets the balance to exactly c.coins, whatever the
        // previous round left. The first half of each condition skips a take or give of zero
        // coins.
        ASSERT_TRUE(coins() == 0 || store()->takeItem("coins", coins()));
        ASSERT_TRUE(c.coins == 0 || store()->giveItem("coins", c.coins));
        openStore();
        showPage(c.good);
        EXPECT_EQ(notice(), "") << "nothing said before a press";
        pressBuy(c.good);
        EXPECT_EQ(notice(),
                  "Not enough coins \u2014 " + std::to_string(c.missing) + " more needed");
        EXPECT_TRUE(soundPlaying(StoreScene::kRefusedSound));
        EXPECT_FALSE(soundPlaying(StoreScene::kPurchaseSound));
        EXPECT_EQ(coinText(), std::to_string(c.coins));
        EXPECT_EQ(store()->getItem(c.good), 0);
        EXPECT_FALSE(
            storeScreen()->getNotificationPanel()->getChildByName("goldenstar")->isVisible())
            << "no star of celebration on a refusal";
        // Long enough to read, then gone.
        stepSeconds(2.0);
        // Brackets the notice's life: it still stands two seconds after the press and has gone by
        // the third.
        EXPECT_NE(notice(), "");
        stepSeconds(1.0);
        EXPECT_EQ(notice(), "");
        pressKey(KeyCode::BACK);
        ASSERT_TRUE(storeClosed());
    }
}

TEST_F(StoreSceneTest, APurchaseRingsAndCountsTheBalanceDownWithAPop) {
    ASSERT_TRUE(store()->giveItem("coins", 6000));
    openStore();
    showPage("grenade");
    pressBuy("grenade");
    EXPECT_TRUE(soundPlaying(StoreScene::kPurchaseSound));
    EXPECT_FALSE(soundPlaying(StoreScene::kRefusedSound));
    EXPECT_EQ(notice(), "") << "a purchase needs no words";
    EXPECT_EQ(coins(), 1000) << "bought at once; only the figure takes its time";
    engine::ui::Text* label = storeScreen()->getCoinLabel();
    // Read right after the tap, when the count has begun but not finished, so the figure lies
    // strictly between 6000 and 1000.
    const int shown = std::stoi(coinText());
    EXPECT_LT(shown, 6000);
    EXPECT_GT(shown, 1000) << "the figure counts down, not jumps";
    // The frame at which the pop peaks is not fixed here, so the largest scale of 30 frames is
    // kept. Afterwards the label must be back at 1, or later figures would stay enlarged.
    float biggest = label->getScale();
    for (int frame = 0; frame < 30; ++frame) {
        stepFrames(1);
        biggest = std::max(biggest, label->getScale());
    }
    EXPECT_GT(biggest, 1.2f) << "the balance pops";
    EXPECT_EQ(coinText(), "1000");
    EXPECT_FLOAT_EQ(label->getScale(), 1);
}

TEST_F(StoreSceneTest, APurchaseDuringTheCountCountsOnFromTheFigureShown) {
    ASSERT_TRUE(store()->giveItem("coins", 6000));
    openStore();
    showPage("helmet");
    pressBuy("helmet");
    // Bought before the first count has played out. The balance goes 6000, 3500, 1000, while the
    // figure has to carry on from wherever it stood.
    pressBuy("helmet");
    EXPECT_EQ(coins(), 1000);
    int last = std::stoi(coinText());
    for (int frame = 0; frame < 40; ++frame) {
        stepFrames(1);
        const int now = std::stoi(coinText());
        // Equal figures are allowed, as a frame need not change the number; a rise would mean that
        // the count had started again from a higher balance.
        EXPECT_LE(now, last) << "frame " << frame << ": the figure never climbs back";
        last = now;
    }
    EXPECT_EQ(coinText(), "1000");
}

TEST_F(StoreSceneTest, EachPageSaysHowManyThePlayerHasAndAPurchaseAddsOne) {
    ASSERT_TRUE(store()->giveItem("gun", 2));
    ASSERT_TRUE(store()->giveItem("grenade", 11));
    // Exactly one helmet's price, so the first press succeeds and the second is refused.
    ASSERT_TRUE(store()->giveItem("coins", 2500));
    openStore();
    EXPECT_EQ(ownedText("gun"), "YOU HAVE 2");
    EXPECT_EQ(ownedText("grenade"), "YOU HAVE 11");
    EXPECT_EQ(ownedText("helmet"), "YOU HAVE 0");
    showPage("helmet");
    pressBuy("helmet");
    EXPECT_EQ(ownedText("helmet"), "YOU HAVE 1");
    pressBuy("helmet");
    EXPECT_EQ(ownedText("helmet"), "YOU HAVE 1") << "refused: nothing more";
}

TEST_F(StoreSceneTest, BuyLooksGreyWhileTheCoinsFallShortAndStillAnswers) {
    ASSERT_TRUE(store()->giveItem("coins", 5000));
    openStore();
    // 5000 buys a grenade or a helmet, not a gun.
    EXPECT_TRUE(buyLooksShort("gun"));
    EXPECT_FALSE(buyLooksShort("grenade"));
    EXPECT_FALSE(buyLooksShort("helmet"));
    // The grey look must not disable the button, since a disabled one would take no press and
    // could not say how many coins are missing.
    for (const Good& good : kSold) {
        EXPECT_TRUE(buyButton(good.page)->isEnabled()) << good.page;
        EXPECT_FALSE(buyButton(good.page)->getDisabledTextureName().empty()) << good.page;
    }

    showPage("helmet");
    pressBuy("helmet"); // 2500 left: the grenade is out of reach now
    EXPECT_TRUE(buyLooksShort("gun"));
    EXPECT_TRUE(buyLooksShort("grenade"));
    EXPECT_FALSE(buyLooksShort("helmet"));

    showPage("gun");
    pressBuy("gun");
    // The gun's 7500 less the 2500 left makes 5000 missing.
    EXPECT_EQ(notice(), StoreScene::notEnoughCoinsNotice(5000)) << "a grey BUY still answers";

    // 2500 + 5000 = 7500, and the helmet bought next takes 2500, which leaves exactly the
    // grenade's price.
    ASSERT_TRUE(store()->giveItem("coins", 5000));
    showPage("helmet");
    pressBuy("helmet"); // 5000 left after it
    EXPECT_FALSE(buyLooksShort("grenade")) << "back in colour once the coins cover it";
    // The helmet has stayed affordable throughout, so its pictures serve as the reference: the
    // grenade's button has to get back both its normal and its pressed one.
    EXPECT_EQ(buyButton("grenade")->getNormalTextureName(),
              buyButton("helmet")->getNormalTextureName());
    EXPECT_FALSE(buyButton("grenade")->getPressedTextureName().empty());
    EXPECT_EQ(buyButton("grenade")->getPressedTextureName(),
              buyButton("helmet")->getPressedTextureName());
}

TEST_F(StoreSceneTest, ARefusalWhileProgressCannotBeSavedSaysThatInstead) {
    // Given first, because once the store is read-only a give is refused. The 9000 coins would
    // cover a helmet, so a notice about missing coins would mislead here.
    ASSERT_TRUE(store()->giveItem("coins", 9000));
    ASSERT_TRUE(goods::Store::getInstance()->initializeReadOnly(VantuRiderAssets::create(),
                                                                  "economy.key is missing"));
    openStore();
    // Taken before the first press: a refusal that changed the speed each time would add up over
    // three presses and differ from this value.
    const float speed = storeScreen()->getInfoTimeline()->getTimeSpeed();
    showPage("helmet");
    for (int press = 0; press < 3; ++press) {
        pressBuy("helmet");
        EXPECT_EQ(notice(), StoreScene::kCannotSaveNotice);
        EXPECT_TRUE(soundPlaying(StoreScene::kRefusedSound));
    }
    EXPECT_FLOAT_EQ(storeScreen()->getInfoTimeline()->getTimeSpeed(), speed)
        << "each refusal brings the notice in again at the same pace";
    stepSeconds(5);
    EXPECT_EQ(notice(), StoreScene::kCannotSaveNotice) << "still standing";
}

TEST_F(StoreSceneTest, TheArrowsTurnThePagesAndHideAtTheEnds) {
    openStore();
    engine::ui::Button* previous = storeScreen()->getPreviousArrow();
    engine::ui::Button* next = storeScreen()->getNextArrow();
    ASSERT_NE(previous, nullptr);
    ASSERT_NE(next, nullptr);
    const int last = static_cast<int>(pages()->getPageCount()) - 1;
    // Checks the page and both arrows together: the left arrow is hidden on page 0, the right one
    // on the last page, and both show in between.
    auto expectPage = [&](int page) {
        EXPECT_EQ(pages()->getCurrentPageIndex(), page);
        EXPECT_EQ(previous->isVisible(), page > 0) << "page " << page;
        EXPECT_EQ(next->isVisible(), page < last) << "page " << page;
    };
    expectPage(StoreScene::kFirstPage);

    // Right to the last page, then left to the first, one press a page.
    for (int page = StoreScene::kFirstPage + 1; page <= last; ++page) {
        tap(centreOf(next));
        stepSeconds(0.5);
        expectPage(page);
    }
    // Starts one below the last page, where the loop above stopped, and ends on page 0.
    for (int page = last - 1; page >= 0; --page) {
        tap(centreOf(previous));
        stepSeconds(0.5);
        expectPage(page);
    }
    // A swipe turns the page too, and the arrows follow it.
    swipe(Direction::LEFT);
    // The view stood on page 0 after the loop, so a swipe to the left brings page 1, where the
    // previous arrow has to appear again.
    stepSeconds(0.5);
    expectPage(1);
}
