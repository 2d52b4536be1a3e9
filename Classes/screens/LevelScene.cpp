/*
 * Shows the districts as pages and opens the other screens by pushing them on the scene stack.
 * init() loads the layout and wires each page's card, arrows and lock from the district table; the
 * callbacks wait for the release and pass on to push(), the page view or the lock notice.
 * lockedFlag_ ties the notice together: opening and closing change it along with the page view's
 * enabled state, while back() and the touch cover read it. One timeline plays the opening and both
 * notice animations, so starting one takes over from whichever is running.
 */
#include "screens/LevelScene.h"

#include "economy/StoreEngine.h"
#include "economy/StoreScene.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "levels/BustopSelect.h"
#include "levels/Districts.h"
#include "screens/MainScene.h"

using engine::ui::Button;
using engine::ui::PageView;

// Either factory may be replaced or left empty; push() logs a null scene and stays on this screen.
std::function<engine::Scene*(LEVEL)> LevelScene::mapSceneFactory = [](LEVEL level) {
    return BustopSelect::createScene(level);
};
std::function<engine::Scene*()> LevelScene::mainMenuSceneFactory = [] {
    return MainScene::createScene();
};

namespace {

// Timeline ranges of "LEVELS.csb".
constexpr int kOpening[] = {0, 35};
// The open notice rests at frame 55, and closing jumps on to its own range at 60.
constexpr int kNoticeOpens[] = {35, 55};
constexpr int kNoticeCloses[] = {60, 75};
// Over the layout, under the notification overlay (z 20).
constexpr int kNoticeCoverZ = 10;

// Each page's arrows, by the page they turn to from it.
struct PageArrow {
    const char* name;
    // Added to the district's number to get the page the arrow turns to.
    int step;
};
constexpr PageArrow kPageArrows[] = {{"arrow_left", -1}, {"arrow_right", 1}};

} // namespace

engine::Scene* LevelScene::createScene() {
    return sceneWith(new LevelScene());
}

engine::Node* LevelScene::createGameScene() {
    return TabrelScene::loadScreenLayout(kLayoutFile);
}

LevelScene::~LevelScene() = default;

bool LevelScene::init() {
    if (!TabrelScene::init()) {
        return false;
    }
    // Keys first: the back key leaves even when the layout is missing.
    setKeyboardEnabled(true);
    setTouchEnabled(true);
    // A new screen opens without its notice, whatever an earlier level select left.
    lockedFlag_ = false;

    layout_ = createGameScene();
    if (!layout_) {
        // Still a success: the screen is empty, but the back key works because lockedFlag_ is
        // false and the callbacks check their pointers.
        return true;
    }
    addChild(layout_);
    // Held by a counted reference because the layout lets go of the timeline when its actions are
    // stopped, while playLevels() needs it again.
    levelsTimeline_ = engine::LayoutLoader::createTimeline(kLayoutFile);
    if (levelsTimeline_) {
        layout_->runAction(levelsTimeline_.get());
        levelsTimeline_->gotoFrameAndPlay(kOpening[0], kOpening[1], kOpening[0], false);
    }

    if (Button* back = findLayoutChild<Button>(layout_, "backbutton", kLayoutFile)) {
        // Capturing this is sound as long as the button belongs to the layout, which is a child of
        // this layer.
        back->addTouchEventListener(
            [this](engine::Ref* sender, TouchEventType type) { buttonCallbackBack(sender, type); });
    }
    // Gems are not earned or spent anywhere in the game.
    for (const char* hidden : {"greengem", "gems_label"}) {
        if (engine::Node* node = findLayoutChild<engine::Node>(layout_, hidden, kLayoutFile)) {
            node->setVisible(false);
        }
    }
    if (Button* store = findLayoutChild<Button>(layout_, "storebutton", kLayoutFile)) {
        store->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) {
            buttonCallbackStore(sender, type);
        });
    }

    lvlPageview_ = findLayoutChild<PageView>(layout_, "levels_pageview", kLayoutFile);
    if (lvlPageview_) {
        for (const District& district : kDistrictTable) {
            engine::Node* panel = findLayoutChild<engine::Node>(
                lvlPageview_, district.levelSelect.panel, kLayoutFile);
            if (Button* card =
                    findLayoutChild<Button>(panel, district.levelSelect.card, kLayoutFile)) {
                // Copied to a local so that the lambda holds the value itself and each card opens
                // its own district.
                const LEVEL level = district.level;
                card->addTouchEventListener(
                    [this, level](engine::Ref* sender, TouchEventType type) {
                        buttonCallbackLevel(level, sender, type);
                    });
                card->setScale(kCardScale);
            }
            // The arrows turn to the page beside this one; the first page has no left arrow and
            // the last no right one.
            for (const PageArrow& pageArrow : kPageArrows) {
                // On page 0 the steps give -1 and 1, on page 3 of four they give 2 and 4. The
                // values outside the table are skipped before the button is looked up.
                const int target = district.level + pageArrow.step;
                if (target < 0 || target >= kDistrictCount) {
                    continue;
                }
                if (Button* arrow = findLayoutChild<Button>(panel, pageArrow.name, kLayoutFile)) {
                    arrow->addTouchEventListener(
                        [this, target](engine::Ref* sender, TouchEventType type) {
                            buttonCallbackArrow(target, sender, type);
                        });
                }
            }
            if (district.levelSelect.lockOverlay == nullptr) {
                continue; // always open
            }
            if (Button* lock =
                    findLayoutChild<Button>(panel, district.levelSelect.lockOverlay, kLayoutFile)) {
                lock->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) {
                    buttonCallbackLocked(sender, type);
                });
                // Read once while the screen is built, so the overlay shows what the store engine
                // held at that moment.
                lock->setVisible(!StoreEngine::getInstance()->getLevel(district.unlockKey));
                lock->setScale(kCardScale);
            }
        }
    }

    // While the lock notice is open a touch anywhere closes it (on its release), and reaches
    // nothing beneath. Above the layout, under the overlay's panels.
    auto* noticeCover = engine::Node::create();
    addChild(noticeCover, kNoticeCoverZ);
    auto* closer = engine::EventListenerTouchOneByOne::create();
    closer->setSwallowTouches(true);
    // Returning false declines the touch, so with the notice closed the cover lets everything
    // through to the layout. Returning true claims it, which is what makes the swallowing apply
    // and onTouchEnded follow.
    closer->onTouchBegan = [this](engine::Touch*, engine::Event*) { return lockedFlag_; };
    closer->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        // The back key can close the notice between press and release; without this second test
        // the closing animation would play twice.
        if (lockedFlag_) {
            closeLockNotice();
        }
    };
    // Tying the listener to the cover node gives it the cover's place in the drawing order, ahead
    // of the layout's buttons, and ends it with that node.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        closer, noticeCover);

    if (getRandNum(5) == 1) {
        showInfoNotification(380, 435); // the grenade panel
    }
    return true;
}

// Shared way out to another screen. A fade of 0 or less pushes the scene directly, and a null
// scene is refused before a transition is built around it; the last argument only names the screen
// in the log.
void LevelScene::push(engine::Scene* scene, float fadeSeconds, const char* what) {
    if (!scene) {
        engine::Log::write(engine::LogLevel::ERROR, "main", "LevelScene: no %s scene to open",
                           what);
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    if (fadeSeconds > 0) {
        director->pushScene(engine::TransitionFade::create(fadeSeconds, scene));
    } else {
        director->pushScene(scene);
    }
}

// Plays one range once on the shared timeline. Without a timeline it does nothing, and the notice
// then opens and closes by its flag alone.
void LevelScene::playLevels(int startFrame, int endFrame) {
    if (!levelsTimeline_) {
        return;
    }
    // A transition pushed over this screen cleans it up on the way out, stopping the timeline;
    // the screen is still on the stack and may come back.
    if (levelsTimeline_->getTarget() != layout_) {
        layout_->runAction(levelsTimeline_.get());
    }
    levelsTimeline_->gotoFrameAndPlay(startFrame, endFrame, false);
}

// The page view is disabled so that pages cannot be turned under the notice. Flag and view must
// change together here and in closeLockNotice().
void LevelScene::openLockNotice() {
    playLevels(kNoticeOpens[0], kNoticeOpens[1]);
    lockedFlag_ = true;
    if (lvlPageview_) {
        lvlPageview_->setEnabled(false);
    }
}

void LevelScene::closeLockNotice() {
    playLevels(kNoticeCloses[0], kNoticeCloses[1]);
    lockedFlag_ = false;
    if (lvlPageview_) {
        // Skipping this would leave the pages stuck after the notice is gone.
        lvlPageview_->setEnabled(true);
    }
}

// With the notice open, the first call only closes it, and a second one leaves the screen.
void LevelScene::back() {
    if (lockedFlag_) {
        closeLockNotice();
        return;
    }
    // The menu is pushed over this screen, which stays on the stack below it.
    push(mainMenuSceneFactory ? mainMenuSceneFactory() : nullptr, kMenuFadeSeconds, "main menu");
}

// The level was fixed when the card was wired, so the page showing at the time plays no part.
void LevelScene::buttonCallbackLevel(LEVEL level, engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        push(mapSceneFactory ? mapSceneFactory(level) : nullptr, kMapFadeSeconds, "map");
    }
}

void LevelScene::buttonCallbackLocked(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        openLockNotice();
    }
}

void LevelScene::buttonCallbackArrow(int page, engine::Ref*, TouchEventType type) {
    // The arrows are wired only when the view exists, but this method is public and may be called
    // without one.
    if (type == TouchEventType::ENDED && lvlPageview_) {
        lvlPageview_->scrollToPage(page);
    }
}

void LevelScene::buttonCallbackBack(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        back();
    }
}

void LevelScene::buttonCallbackStore(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        // Opens without a fade, as push() takes 0 to mean no transition.
        push(StoreScene::createScene(), 0, "store");
    }
}

void LevelScene::onKeyReleased(engine::KeyCode key, engine::Event*) {
    // Android's back button arrives as BACK; both keys act on release and go through the same path
    // as the back button.
    if (key == engine::KeyCode::BACK || key == engine::KeyCode::BACKSPACE) {
        back();
    }
}
