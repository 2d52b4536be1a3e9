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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

using namespace engine;

namespace {

using Input = RiderModel::Input;

// Margin of safety around every hit area, in points, while a plan with it exists.
constexpr float kSafetyMargin = 6;
// A frame whose length differs from the model's by more than this share is uneven.
constexpr float kUnevenShare = 0.01f;
// The tables are made again for frames whose typical length differs from theirs by more than
// this share: over a jump's 63 frames 4 % is two and a half frames, about the drift allowed for.
constexpr float kRetimeShare = 0.04f;
// The frame lengths tables are made for: at 1/120 s a jump still fits the planner's frame slots.
constexpr float kShortestFrameTime = 1.0f / 120;
constexpr float kLongestFrameTime = 1.0f / 15;

// Looks at direct children only and returns the first one of type T, or null for a null parent, so
// a missing scene needs no test by the caller.
template <typename T> T* findChild(Node* parent) {
    if (!parent)
        return nullptr;
    for (Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    }
    return nullptr;
}

// Press and release go out together, so no key stays held between frames and letGo has only
// touches to release.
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

// The first reason wins: later calls return before the log, and nothing in this class clears
// stopped_ again.
void Autopilot::stop(const char* why) {
    if (stopped_)
        return;
    stopped_ = true;
    Log::write(LogLevel::INFO, "autopilot", "stopped: %s (%d stops reached)", why, stopsReached_);
}

// Presses the centre of the target. The bounding box is in the parent's space, so the parent's
// transform takes it to world space; a node without a parent is used as it stands. Only the
// touch-down is sent here.
void Autopilot::tap(Node& target, std::vector<InputEvent>& events) {
    const Rect box =
        target.getParent()
            ? target.getParent()->getNodeToWorldTransform().apply(target.getBoundingBox())
            : target.getBoundingBox();
    // Kept so that the release lands where the press did, even if the button has moved by then.
    touchAt_ = Vec2(box.getMidX(), box.getMidY());
    InputEvent down;
    down.type = InputEvent::Type::TOUCH_DOWN;
    down.location = touchAt_;
    events.push_back(down);
    touchHeld_ = true;
}

// Clearing touchHeld_ makes a second call do nothing, so one press gets exactly one release.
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
    // The release comes before the stopped_ test, so a stop cannot leave a touch down. Nothing
    // else is sent in that frame.
    if (touchHeld_) {
        letGo(events);
        return;
    }
    if (stopped_)
        return;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (GamePlay* run = findChild<GamePlay>(scene)) {
        onMap_ = false;
        // Another GamePlay object means a new run: the model and tracker belong to the old rider,
        // and planFrame_ at 0 forces a new search.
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
            // With no result on show, the next overlay counts as a new stop, and an earlier
            // forward press no longer permits pin presses.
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
    // Cleared off the road, so that the next GamePlay is taken as new even if it gets the same
    // address.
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
    const float dt = Director::getInstance()->getDeltaTime();
    frameTimes_[static_cast<size_t>(frameTimeCount_ % kFrameTimeSamples)] = dt;
    ++frameTimeCount_;
    // The road scrolls by the frame and the rider moves by the second: the tables step frames of
    // the length the window gives (a loaded machine holds 50 frames a second rather than 60),
    // so a move lasts as many frames of road in the plan as it does on the screen.
    const float frameTime = typicalFrameTime();
    const bool sameRider = model_ && modelRider_ == rider && model_->lanes() == lanes &&
                           model_->contentSize() == rider->getContentSize() &&
                           model_->scale() == rider->getScale();
    // A new look may bring a new size; the tables follow it.
    if (!sameRider ||
        std::fabs(frameTime - model_->frameTime()) > kRetimeShare * model_->frameTime()) {
        model_ = std::make_unique<RiderModel>(RiderModel::forRider(*rider, lanes, frameTime));
        modelRider_ = rider;
        // The tracker times a move in seconds: it goes on in new tables of the same rider.
        if (!sameRider)
            tracker_.reset();
        planFrame_ = 0;
    }
    const RiderModel::Phase phase = tracker_.observe(*model_, *rider, dt);
    unevenFrames_ =
        unevenFrames_ || std::fabs(dt - model_->frameTime()) > kUnevenShare * model_->frameTime();
    // A frame longer than the drift plans allow for (a stall of the machine) carries a move going
    // on further than the road: the way planned before it may be gone through no fault of the
    // plan's. A rider driving straight is where it was whatever the frame's length.
    if (phase.move == RiderModel::Move::DRIVE)
        stalledMoveFrame_ = 0;
    else if (dt - model_->frameTime() >
             (static_cast<float>(kDriftFrames) + kUnevenShare) * model_->frameTime())
        stalledMoveFrame_ = std::max(stalledMoveFrame_, dt);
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
    options.inputLead = unevenFrames_ ? kDriftFrames : 0;
    for (size_t i = unevenFrames_ ? 0 : 1; i < std::size(margins); ++i) {
        options.margin = margins[i];
        planner_.setOptions(options);
        planner_.plan(*model_, phase, road_, plan_, launch);
        if (plan_.safe)
            break;
    }
    if (!plan_.safe)
        ++unsafeFrames_;
    if (!plan_.safe && !warnedUnsafe_) {
        const char* hit = plan_.hit == CollisionRules::Hit::FALL ? "fall" : "crash";
        if (tracker_.isLost())
            Log::write(LogLevel::INFO, "autopilot",
                       "the rider is in none of its moves (state %d, lane %d, y %.2f, rotation "
                       "%.2f): planned as if it drove straight, a %s in %d frames",
                       rider->getState(), rider->getCurrentLane(),
                       static_cast<double>(rider->getPositionY()),
                       static_cast<double>(rider->getRotation()), hit, plan_.survivedFrames + 1);
        else if (stalledMoveFrame_ > 0)
            Log::write(LogLevel::INFO, "autopilot",
                       "a %.2f s frame carried the rider's move %ld frames ahead of the road: no "
                       "way is left from there, a %s in %d frames",
                       static_cast<double>(stalledMoveFrame_),
                       std::lround(stalledMoveFrame_ / model_->frameTime()) - 1, hit,
                       plan_.survivedFrames + 1);
        else
            Log::write(LogLevel::INFO, "autopilot",
                       "no safe way through the road ahead: a %s in %d frames", hit,
                       plan_.survivedFrames + 1);
    }
    warnedUnsafe_ = !plan_.safe;
    if (plan_.next() != Input::NONE || !plan_.safe) {
        // The pose of the phase planned from; for a lost rider, its own state and height too.
        const RiderPose& pose = model_->pose(phase);
        char lost[64] = "";
        if (tracker_.isLost())
            std::snprintf(lost, sizeof lost, " (lost: the rider is in state %d at y %.2f)",
                          rider->getState(), static_cast<double>(rider->getPositionY()));
        Log::write(LogLevel::DEBUG, "autopilot",
                   "frame %lu: move %d from lane %d frame %d (state %d, y %.2f)%s, sends %d, "
                   "plan %s for %d frames",
                   Director::getInstance()->getTotalFrames(), static_cast<int>(phase.move),
                   phase.lane, phase.frame, pose.state, static_cast<double>(pose.position.y), lost,
                   static_cast<int>(plan_.next()), plan_.safe ? "safe" : "unsafe",
                   plan_.survivedFrames);
    }
    planSignature_ = road_.signature;
    planFrame_ = 1;
    send(plan_.next(), events);
}

float Autopilot::typicalFrameTime() const {
    if (frameTimeCount_ < kFrameTimeSamples)
        return static_cast<float>(Director::getInstance()->getAnimationInterval());
    std::array<float, kFrameTimeSamples> sorted = frameTimes_;
    std::sort(sorted.begin(), sorted.end());
    float sum = 0;
    for (size_t i = kFrameTimeSamples / 4; i < kFrameTimeSamples * 3 / 4; ++i)
        sum += sorted[i];
    return std::clamp(sum / (kFrameTimeSamples / 2), kShortestFrameTime, kLongestFrameTime);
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
    // This runs on each frame the overlay is shown; the flag keeps it at one count per overlay.
    if (!countedStop_) {
        countedStop_ = true;
        ++stopsReached_;
        Log::write(LogLevel::INFO, "autopilot", "reached bus stop %d",
                   LevelManager::getInstance()->getCurrentBustop());
    }
    // Counts 1 to 149 return false and the caller rides on. At 150 the button is pressed and the
    // count restarts, so an overlay that stays is pressed again after the same wait.
    if (++waitFrames_ < kPressDelayFrames)
        return false;
    waitFrames_ = 0;
    auto* overlay = findChild<LevelCompleteScene>(&run);
    Node* layout = overlay ? overlay->getLayout() : nullptr;
    auto* forward = layout ? layout->getChildByName<ui::Button*>("fowardbtn") : nullptr;
    // A missing overlay or layout ends here as well, since forward is then null.
    if (!forward || !forward->isVisible() || !forward->isEnabled()) {
        stop("the stop's overlay has no forward button to press");
        return true;
    }
    tap(*forward, events);
    pressedForward_ = true;
    return true;
}

void Autopilot::pressNextPin(Node& map, std::vector<InputEvent>& events) {
    // The first frame on a map restarts the wait, so frames counted on the road do not shorten it.
    if (!onMap_) {
        onMap_ = true;
        waitFrames_ = 0;
    }
    if (++waitFrames_ < kPressDelayFrames)
        return;
    waitFrames_ = 0;
    // The pin is found by its tag, which has to equal the current bus stop number.
    auto* pin = dynamic_cast<ui::Button*>(
        map.getChildByTag(LevelManager::getInstance()->getCurrentBustop()));
    if (!pin || !pin->isEnabled()) {
        stop("the map has no open pin for the next stop");
        return;
    }
    tap(*pin, events);
}
