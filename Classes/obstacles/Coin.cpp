#include "obstacles/Coin.h"

#include "run/RunLayer.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

#include <cstdio>
#include <string>

using namespace engine;

Coin* Coin::create() {
    auto* coin = new Coin();
    if (!coin->init()) {
        delete coin;
        return nullptr;
    }
    return autoreleased(coin);
}

Coin::~Coin() = default;

bool Coin::init() {
    if (!Sprite::init())
        return false;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(kSheet);
    // The cache has logged why the frame is missing (the sheet or the name).
    SpriteFrame* first = cache->getSpriteFrameByName("coin/0000");
    // Failing here makes create() delete the coin, so no caller gets one without a picture or
    // actions.
    if (!first)
        return false;
    setSpriteFrame(first);
    setScale(2.5f);
    setAnchorPoint(Vec2(0.5f, 0.2f));

    Animation* spin = Animation::create();
    for (int i = 0; i < kSpinFrames; ++i) {
        char name[32];
        // Gives "coin/0000" to "coin/0005". The index fills one digit, so this name pattern holds
        // for up to ten frames. Six frames at 0.08 s make one turn of 0.48 s.
        std::snprintf(name, sizeof name, "coin/000%01d", i);
        spin->addSpriteFrame(cache->getSpriteFrameByName(name));
    }
    spin->setDelayPerUnit(kSpinDelay);
    spin->setRestoreOriginalFrame(true);
    spinAction_ = RepeatForever::create(Animate::create(spin));

    // Made once and run again for every placement: a coin comes into view every few frames.
    displayedAction_ = Sequence::create({CallFunc::create([this] {
        // Shared by all coins, so the string is built only on the first report.
        static const std::string name(kDisplayedEvent);
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            name, static_cast<void*>(this));
    })});
    return true;
}

void Coin::doUpdate(float dx) {
    setPositionX(getPositionX() - dx);
}

void Coin::playAnimation() {
    spinAction_->setTag(kSpinTag);
    runAction(spinAction_.get());
}

void Coin::stopAnimation() {
    stopAction(spinAction_.get());
}

void Coin::checkDisplayed(const Rect&) {
    // Set at once although the event comes later; otherwise the manager's next pass could queue
    // the same report again.
    displayed_ = true;
    // Sent from an action so that it reaches the run layer outside the manager's loop.
    runAction(displayedAction_.get());
}

void Coin::checkPickup(VantuMan*) {
    if (auto* layer = dynamic_cast<RunLayer*>(getParent()))
        layer->setScore();
    picked_ = true;
    // Made once and run again: a run picks a coin up every few frames. A coin placed again
    // before its last pickup ended (the action has a target while it runs) gets a new one.
    if (!pickupAction_ || pickupAction_->getTarget())
        pickupAction_ =
            Sequence::create({JumpBy::create(0.2f, Vec2(10, 10), 20, 1), FadeTo::create(0.1f, 1)});
    runAction(pickupAction_.get());
}
