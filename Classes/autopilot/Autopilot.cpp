#include "autopilot/Autopilot.h"

#include "levels/BustopSelect.h"
#include "levels/LevelManager.h"
#include "run/GamePlay.h"
#include "run/VantuMan.h"
#include "screens/LevelCompleteScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

#include <cmath>
#include <iterator>

using namespace engine;

namespace {

using Input = RiderModel::Input;

// Margin of safety around every hit area, in points, while a plan with it exists.
constexpr float kSafetyMargin = 6;
// A frame whose length differs from the model's by more than this share is uneven.
constexpr float kUnevenShare = 0.01f;

template <typename T> T* findChild(Node* parent) {
    if (!parent)
        return nullptr;
    for (Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    }
    return nullptr;
}

void addKey(std::vector<InputEvent>& events, KeyCode key) {
    InputEvent down;
    down.type = InputEvent::Type::KEY_DOWN;
    down.key = key;
    events.push_back(down);
    InputEvent up = down;
    up.type = InputEvent::Type::KEY_UP;
    events.push_back(up);
}

} // namespace

Autopilot::Autopilot() = default;
Autopilot::~Autopilot() = default;

void Autopilot::stop(const char* why) {
    if (stopped_)
        return;
    stopped_ = true;
    Log::write(LogLevel::INFO, "autopilot", "stopped: %s (%d stops reached)", why, stopsReached_);
}

void Autopilot::tap(Node& target, std::vector<InputEvent>& events) {
    const Rect box =
        target.getParent()
            ? target.getParent()->getNodeToWorldTransform().apply(target.getBoundingBox())
            : target.getBoundingBox();
    touchAt_ = Vec2(box.getMidX(), box.getMidY());
    InputEvent down;
    down.type = InputEvent::Type::TOUCH_DOWN;
    down.location = touchAt_;
    events.push_back(down);
    touchHeld_ = true;
}

void Autopilot::letGo(std::vector<InputEvent>& events) {
    if (!touchHeld_)
        return;
    InputEvent up;
    up.type = InputEvent::Type::TOUCH_UP;
    up.location = touchAt_;
    events.push_back(up);
    touchHeld_ = false;
}

void Autopilot::afterFrame(std::vector<InputEvent>& events) {
    if (touchHeld_) {
        letGo(events);
        return;
    }
    if (stopped_)
        return;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (GamePlay* run = findChild<GamePlay>(scene)) {
        onMap_ = false;
        if (run != run_) {
            run_ = run;
            model_.reset();
            tracker_.reset();
            countedStop_ = false;
            waitFrames_ = 0;
            planFrame_ = 0;
        }
        // The road goes on behind a stop's overlay: the rider keeps riding until it is pressed.
        if (run->getShownResults().empty()) {
            countedStop_ = false;
            pressedForward_ = false;
        } else if (pressThroughResults(*run, events)) {
            return;
        }
        if (run->isRunEnding()) {
            stop("the rider crashed");
            return;
        }
        ride(*run, events);
        return;
    }
    run_ = nullptr;
    // Only the map the stop's overlay opened: menus are the player's.
    if (BustopSelect* map = findChild<BustopSelect>(scene); map && pressedForward_)
        pressNextPin(*map, events);
}

void Autopilot::ride(GamePlay& run, std::vector<InputEvent>& events) {
    VantuMan* rider = run.getRider();
    // While the game is paused nothing moves: no frame to track, no key to send.
    if (!rider || Director::getInstance()->isPaused())
        return;
    LevelManager* levels = LevelManager::getInstance();
    const int lanes = levels->hasSelectedLevel() ? levels->getNoOfLanes() : 5;
    // A new look may bring a new size; the tables follow it.
    if (!model_ || modelRider_ != rider || model_->lanes() != lanes ||
        !(model_->contentSize() == rider->getContentSize()) ||
        model_->scale() != rider->getScale()) {
        model_ = std::make_unique<RiderModel>(RiderModel::forRider(*rider, lanes));
        modelRider_ = rider;
        tracker_.reset();
        planFrame_ = 0;
    }
    const float dt = Director::getInstance()->getDeltaTime();
    const RiderModel::Phase phase = tracker_.observe(*model_, *rider, dt);
    const float frameTime = model_->frameTime();
    unevenFrames_ = unevenFrames_ || std::fabs(dt - frameTime) > kUnevenShare * frameTime;
    road_.capture(run);

    // The last safe plan holds while the road has the same things on it and the rider went
    // where the plan said: everything has moved as predicted.
    const bool onPlan = planFrame_ > 0 && plan_.safe && road_.signature == planSignature_ &&
                        planFrame_ < kReplanFrames &&
                        static_cast<size_t>(planFrame_) < plan_.phases.size() &&
                        plan_.phases[static_cast<size_t>(planFrame_) - 1] == phase;
    if (onPlan) {
        send(plan_.inputAt(planFrame_ + 1), events);
        ++planFrame_;
        return;
    }

    const bool launch = RoadPlanner::rampLaunchPending(*model_, phase, road_);

    // The widest margin that leaves a way: on uneven frames first one that covers the drift
    // (every area widened by the road those frames scroll), then the margin of safety, then the
    // real areas alone.
    const float margins[] = {kSafetyMargin + static_cast<float>(kDriftFrames) * road_.speed,
                             kSafetyMargin, 0};
    RoadPlanner::Options options = planner_.options();
    for (size_t i = unevenFrames_ ? 0 : 1; i < std::size(margins); ++i) {
        options.margin = margins[i];
        planner_.setOptions(options);
        planner_.plan(*model_, phase, road_, plan_, launch);
        if (plan_.safe)
            break;
    }
    if (!plan_.safe)
        ++unsafeFrames_;
    if (!plan_.safe && !warnedUnsafe_)
        Log::write(
            LogLevel::INFO, "autopilot", "no safe way through the road ahead: a %s in %d frames",
            plan_.hit == CollisionRules::Hit::FALL ? "fall" : "crash", plan_.survivedFrames + 1);
    warnedUnsafe_ = !plan_.safe;
    if (plan_.next() != Input::NONE || !plan_.safe) {
        const RiderPose& pose = model_->pose(phase);
        Log::write(LogLevel::DEBUG, "autopilot",
                   "frame %lu: move %d from lane %d frame %d (state %d, y %.2f)%s, sends %d, "
                   "plan %s for %d frames",
                   Director::getInstance()->getTotalFrames(), static_cast<int>(phase.move),
                   phase.lane, phase.frame, pose.state, static_cast<double>(pose.position.y),
                   tracker_.isLost() ? " (lost)" : "", static_cast<int>(plan_.next()),
                   plan_.safe ? "safe" : "unsafe", plan_.survivedFrames);
    }
    planSignature_ = road_.signature;
    planFrame_ = 1;
    send(plan_.next(), events);
}

void Autopilot::send(Input input, std::vector<InputEvent>& events) {
    switch (input) {
    case Input::JUMP:
        addKey(events, KeyCode::SPACE);
        break;
    case Input::UP:
        addKey(events, KeyCode::UP_ARROW);
        break;
    case Input::DOWN:
        addKey(events, KeyCode::DOWN_ARROW);
        break;
    case Input::NONE:
        break;
    }
}

bool Autopilot::pressThroughResults(GamePlay& run, std::vector<InputEvent>& events) {
    const GamePlay::RunResult& result = run.getShownResults().back();
    if (result.overlay == GamePlay::ResultOverlay::FAILURE) {
        stop("the run failed");
        return true;
    }
    if (result.overlay != GamePlay::ResultOverlay::STOP_COMPLETE) {
        stop("the district is complete");
        return true;
    }
    if (!countedStop_) {
        countedStop_ = true;
        ++stopsReached_;
        Log::write(LogLevel::INFO, "autopilot", "reached bus stop %d",
                   LevelManager::getInstance()->getCurrentBustop());
    }
    if (++waitFrames_ < kPressDelayFrames)
        return false;
    waitFrames_ = 0;
    auto* overlay = findChild<LevelCompleteScene>(&run);
    Node* layout = overlay ? overlay->getLayout() : nullptr;
    auto* forward = layout ? layout->getChildByName<ui::Button*>("fowardbtn") : nullptr;
    if (!forward || !forward->isVisible() || !forward->isEnabled()) {
        stop("the stop's overlay has no forward button to press");
        return true;
    }
    tap(*forward, events);
    pressedForward_ = true;
    return true;
}

void Autopilot::pressNextPin(Node& map, std::vector<InputEvent>& events) {
    if (!onMap_) {
        onMap_ = true;
        waitFrames_ = 0;
    }
    if (++waitFrames_ < kPressDelayFrames)
        return;
    waitFrames_ = 0;
    auto* pin = dynamic_cast<ui::Button*>(
        map.getChildByTag(LevelManager::getInstance()->getCurrentBustop()));
    if (!pin || !pin->isEnabled()) {
        stop("the map has no open pin for the next stop");
        return;
    }
    tap(*pin, events);
}
