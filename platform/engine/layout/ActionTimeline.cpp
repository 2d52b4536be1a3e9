/*
 * Turns a shared, parsed layout timeline into property changes on live nodes. startWithTarget()
 * binds each track to a node, the goto calls set the range and the current frame, and step()
 * advances that frame and hands it to apply(), which works out each bound track's value and sets
 * it. Play calls may come before the action runs: asked_ remembers them, and the frame is shown
 * once the nodes are bound. The parsed data is never changed here, so several timelines can share
 * it.
 */
#include "engine/layout/ActionTimeline.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutRoot.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

using Ease = LayoutData::Ease;
using Property = LayoutData::Property;

// Maps progress t between two keyframes, from 0 to 1, to the share of the change made so far. At t
// = 0.25, IN gives 0.0625, OUT 0.4375 and IN_OUT 0.125. STEP stays at 0, so the old value holds
// until the next keyframe takes over.
float eased(Ease ease, float t) {
    switch (ease) {
    case Ease::LINEAR:
        return t;
    case Ease::IN:
        return t * t;
    case Ease::OUT:
        return 1 - (1 - t) * (1 - t);
    case Ease::IN_OUT:
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::STEP:
        return 0;
    }
    return t;
}

// How many of a track's three floats count for the property; apply() compares just those to tell
// whether the value moved.
int components(Property property) {
    switch (property) {
    case Property::POSITION:
    case Property::SCALE:
        return 2;
    case Property::COLOUR:
        return 3;
    case Property::ROTATION:
    case Property::OPACITY:
    case Property::VISIBLE:
        return 1;
    }
    return 1;
}

// The track's value at a fractional frame (docs/formats.md, "Layouts").
void valueAt(const LayoutData::Track& track, float frame, float out[3]) {
    const auto& keys = track.keyframes;
    const LayoutData::Keyframe* from = &keys.front();
    const LayoutData::Keyframe* to = nullptr;
    // At or before the first keyframe there is nothing to blend from, so its value holds. Past it,
    // upper_bound finds the first keyframe after the frame, and next - 1 is valid because at least
    // the first one lies before it.
    if (frame > static_cast<float>(keys.front().frame)) {
        auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                     [](float f, const LayoutData::Keyframe& key) {
                                         return f < static_cast<float>(key.frame);
                                     });
        from = &*(next - 1);
        // From the last keyframe on there is no next one, and the last value holds.
        to = next == keys.end() ? nullptr : &*next;
    }
    float e = 0;
    // Visibility is never blended: e stays 0, so the earlier keyframe's value holds right up to
    // the next one.
    if (to && track.property != Property::VISIBLE) {
        // With keyframes at 10 and 20, frame 15 gives t = 0.5. The parser refuses two keyframes on
        // one frame, so the divisor is not 0.
        float t =
            (frame - static_cast<float>(from->frame)) / static_cast<float>(to->frame - from->frame);
        e = eased(from->ease, t);
    }
    for (int i = 0; i < 3; ++i) {
        out[i] = to ? from->value[i] + (to->value[i] - from->value[i]) * e : from->value[i];
    }
}

// Rounds and then clamps before narrowing, since a plain cast would wrap: 127.6 gives 128, and 256
// gives 255 instead of 0.
uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

void setProperty(Node* node, Property property, const float value[3]) {
    switch (property) {
    case Property::POSITION:
        node->setPosition(value[0], value[1]);
        break;
    case Property::SCALE:
        node->setScale(value[0], value[1]);
        break;
    case Property::ROTATION:
        node->setRotation(value[0]);
        break;
    case Property::OPACITY:
        node->setOpacity(toByte(value[0]));
        break;
    case Property::VISIBLE:
        node->setVisible(value[0] >= 0.5f);
        break;
    case Property::COLOUR:
        node->setColor(Color3B{toByte(value[0]), toByte(value[1]), toByte(value[2])});
        break;
    }
}

} // namespace

// end_ reads data_, not the parameter, which has been moved from by then. This relies on data_
// being declared before end_ in the class. The data must not be null.
ActionTimeline::ActionTimeline(std::shared_ptr<const LayoutData> data)
    : data_(std::move(data)), end_(data_->duration) {}

ActionTimeline::~ActionTimeline() = default;

ActionTimeline* ActionTimeline::create(std::shared_ptr<const LayoutData> data) {
    return autoreleased(new ActionTimeline(std::move(data)));
}

int ActionTimeline::clampFrame(int frame, const char* what) const {
    if (frame < 0 || frame > data_->duration) {
        ENGINE_WARN("timeline of \"%s\": %s frame %d lies outside 0..%d; clamped",
                    data_->file.c_str(), what, frame, data_->duration);
        return std::clamp(frame, 0, data_->duration);
    }
    return frame;
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, bool loop) {
    // The start frame serves as the current frame too and is clamped in both roles, so one outside
    // the file warns twice.
    gotoFrameAndPlay(startFrame, data_->duration, startFrame, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    gotoFrameAndPlay(startFrame, endFrame, startFrame, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, int endFrame, int currentFrame, bool loop) {
    // Each frame is first brought into 0..duration, and only then are they compared with each
    // other. With a duration of 60, start 70, end 50 and current 80 become 60, 50 and 60, and then
    // the end is raised to 60.
    start_ = clampFrame(startFrame, "start");
    end_ = clampFrame(endFrame, "end");
    int current = clampFrame(currentFrame, "current");
    if (end_ < start_) {
        ENGINE_WARN("timeline of \"%s\": end frame %d comes before start frame %d; playing %d only",
                    data_->file.c_str(), end_, start_, start_);
        end_ = start_;
    }
    if (current > end_) {
        ENGINE_WARN("timeline of \"%s\": current frame %d lies past end frame %d; starting there",
                    data_->file.c_str(), current, end_);
        current = end_;
    }
    current_ = static_cast<float>(current);
    loop_ = loop;
    playing_ = true;
    asked_ = true;
    finished_ = false;
    // Forced, because a jump must show its frame even where the values equal those last set.
    // Before the action has started there are no bindings, and this does nothing.
    apply(true);
}

// Leaves the range and the loop flag alone, so resume() goes on towards the end set earlier.
// Clearing finished_ lets resume() work again after a range that had ended.
void ActionTimeline::gotoFrameAndPause(int frame) {
    current_ = static_cast<float>(clampFrame(frame, "paused"));
    playing_ = false;
    asked_ = true;
    finished_ = false;
    apply(true);
}

void ActionTimeline::pause() {
    playing_ = false;
}

void ActionTimeline::resume() {
    if (asked_ && !finished_) {
        playing_ = true;
    }
}

void ActionTimeline::setTimeSpeed(float speed) {
    // NaN and infinity also count as 0, which keeps current_ finite. At 0 the timeline still
    // counts as playing but stands still.
    speed_ = std::isfinite(speed) && speed > 0 ? speed : 0;
}

void ActionTimeline::setLastFrameCallFunc(std::function<void()> callback) {
    lastFrameCallback_ = std::move(callback);
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bind(target);
    if (asked_) {
        apply(true);
    }
}

void ActionTimeline::bind(Node* target) {
    // A new start drops the earlier bindings, so the same timeline can be run on another target.
    bindings_.clear();
    LayoutRoot* root = nullptr;
    std::vector<Node*> queue{target};
    // The queue grows while it is walked, so the loop goes by index; push_back may move the
    // storage and would break iterators.
    for (size_t i = 0; i < queue.size() && !root; ++i) {
        auto* candidate = dynamic_cast<LayoutRoot*>(queue[i]);
        // Roots of other layout files nested in the tree do not match and are searched through
        // like plain nodes.
        if (candidate && candidate->getLayoutFile() == data_->file) {
            root = candidate;
            break;
        }
        for (Node* child : queue[i]->getChildren()) {
            queue.push_back(child);
        }
    }
    if (!root) {
        ENGINE_WARN("timeline of \"%s\": no layout of that file under node \"%s\"; it moves "
                    "nothing",
                    data_->file.c_str(), target->getName().c_str());
        // Without bindings the timeline still advances, and its last-frame callback still fires.
        return;
    }
    bindings_.reserve(data_->tracks.size());
    for (const LayoutData::Track& track : data_->tracks) {
        // An empty path binds the root itself.
        Node* node = root;
        for (const std::string& name : track.path) {
            node = node->getChildByName(name);
            if (!node) {
                break;
            }
        }
        // The parser checked the path against the file, but the live tree may have changed since.
        // Only this track is lost; the others still bind.
        if (!node) {
            ENGINE_WARN("timeline of \"%s\": no node \"%s\" under its root any more; its track "
                        "is skipped",
                        data_->file.c_str(), track.node.c_str());
            continue;
        }
        Binding binding;
        binding.node = node;
        // Points into the shared data, which data_ keeps alive for as long as this action exists.
        binding.track = &track;
        bindings_.push_back(std::move(binding));
    }
}

void ActionTimeline::apply(bool force) {
    float value[3];
    for (Binding& binding : bindings_) {
        valueAt(*binding.track, current_, value);
        int count = components(binding.track->property);
        // Compared with the value this track last set, not with the node's present one, so reading
        // the node back is never needed.
        bool moved = !binding.hasApplied || !std::equal(value, value + count, binding.applied);
        if (!force && !moved) {
            continue;
        }
        setProperty(binding.node.get(), binding.track->property, value);
        std::copy(value, value + 3, binding.applied);
        binding.hasApplied = true;
    }
}

void ActionTimeline::step(float dt) {
    if (!playing_ || !target_) {
        return;
    }
    // Seconds to frames: 0.5 s at 60 fps and speed 2 moves on 60 frames.
    current_ += dt * data_->fps * speed_;
    bool ended = false;
    const auto end = static_cast<float>(end_);
    if (current_ >= end) {
        if (loop_) {
            const auto start = static_cast<float>(start_);
            const float length = end - start;
            // Carries the overshoot into the next round: for the range 10..30, frame 75 becomes 10
            // + fmod(45, 20) = 15. Landing exactly on the end shows the start. An empty range
            // stays on its start, as fmod by 0 would give NaN.
            current_ = length > 0 ? start + std::fmod(current_ - end, length) : start;
        } else {
            current_ = end;
            playing_ = false;
            finished_ = true;
            ended = true;
        }
    }
    apply(false);
    // Called last, after the end frame is shown and the flags are set, so a play call made inside
    // the callback is not overwritten here.
    if (ended && lastFrameCallback_) {
        // A copy: the callback may replace itself, start another play or stop us.
        std::function<void()> callback = lastFrameCallback_;
        callback();
    }
}

void ActionTimeline::stop() {
    // The bindings move to a local, so bindings_ is already empty when the nodes are let go, which
    // happens on return, after Action::stop().
    std::vector<Binding> released;
    released.swap(bindings_);
    Action::stop();
}

} // namespace engine
