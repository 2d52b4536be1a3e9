#include "EconomyTest.h"

#include "app/TabrelScene.h"
#include "economy/Store.h"
#include "economy/StoreScene.h"
#include "engine/assets/FileUtils.h"
#include "engine/events/InputEvent.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"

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

    void openStore() {
        director()->pushScene(StoreScene::createScene());
        stepSeconds(1.0);
        ASSERT_NE(storeScreen(), nullptr) << "the store is not the running scene";
    }

    StoreScene* storeScreen() const {
        engine::Scene* running = director()->getRunningScene();
        if (!running || running->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<StoreScene*>(running->getChildren().at(0));
    }

    Node* layoutNode(const std::string& name) const {
        return storeScreen()->getLayout()->getChildByName(name);
    }

    engine::ui::PageView* pages() const {
        return dynamic_cast<engine::ui::PageView*>(layoutNode("store_pageview"));
    }

    Node* pageContent(const std::string& good) const {
        Node* panel = pages()->getChildByName(good + "_assets_panel");
        return panel ? panel->getChildByName(good + "_assets") : nullptr;
    }

    // Turns the page view to the good's page so its button can be touched.
    void showPage(const std::string& good) {
        Node* panel = pages()->getChildByName(good + "_assets_panel");
        ASSERT_NE(panel, nullptr);
        const auto& all = pages()->getPages();
        for (size_t i = 0; i < all.size(); ++i) {
            if (all.at(i) == panel) {
                pages()->scrollToPage(static_cast<int>(i));
            }
        }
        stepSeconds(0.5);
    }

    static Vec2 centreOf(const Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }

    void pressBuy(const std::string& good) {
        tap(centreOf(pageContent(good)->getChildByName("getbtn")));
    }

    std::string coinText() const { return storeScreen()->getCoinLabel()->getString(); }

    bool storeClosed() const {
        return director()->getRunningScene() == below_ && director()->getSceneStackSize() == 1;
    }

    engine::Scene* below_ = nullptr;
};

TEST_F(StoreSceneTest, ShowsTheCoinsAndPricesAndHidesGemsAndEarnFreeCoins) {
    ASSERT_TRUE(store()->giveItem("coins", 1234));
    openStore();
    EXPECT_EQ(coinText(), "1234");
    for (const char* hidden : {"greengem", "gems_label", "earnfreecoinsbtn"}) {
        ASSERT_NE(layoutNode(hidden), nullptr) << hidden;
        EXPECT_FALSE(layoutNode(hidden)->isVisible()) << hidden;
    }
    for (const Good& good : kSold) {
        auto* price =
            dynamic_cast<engine::ui::Text*>(pageContent(good.page)->getChildByName("price"));
        ASSERT_NE(price, nullptr) << good.page;
        EXPECT_EQ(price->getString(), std::to_string(good.price)) << good.page;
    }
    EXPECT_EQ(pages()->getCurrentPageIndex(), 1);
    EXPECT_EQ(storeScreen()->getChildByName("store_pageview"), nullptr)
        << "the layout is one child of the screen, under the overlay";
    EXPECT_EQ(storeScreen()->getLayout()->getLocalZOrder(), 0);
}

TEST_F(StoreSceneTest, EachReleaseOfABuyButtonBuysOneUnitWhileTheCoinsLast) {
    for (const Good& good : kSold) {
        SCOPED_TRACE(good.itemId);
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

    ASSERT_TRUE(store()->giveItem("coins", 1));
    pressBuy("gun");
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

    ASSERT_TRUE(economy::Store::getInstance()->initializeReadOnly(VantuRiderAssets::create(),
                                                                  "economy.key is missing"));
    openStore();
    EXPECT_TRUE(storeScreen()->getInfoNode()->isVisible());
    EXPECT_EQ(storeScreen()->getNotificationText()->getString(), StoreScene::kCannotSaveNotice);
    stepSeconds(5);
    EXPECT_TRUE(storeScreen()->getInfoNode()->isVisible()) << "for as long as the store is open";
}
