// The body shared by the actions that take one property of a node (position, scale, rotation,
// opacity, colour, a bar's percentage) from the value it has when they start over a duration:
// MoveTo, MoveBy, ScaleTo, RotateTo, FadeTo, TintBy, ProgressTo and the rest are thin classes on
// top of it. The property's traits (TweenProperties.h) say how the value is read, written,
// blended towards an end and added to.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class Node;

// How a tween gets to where it goes.
enum class TweenPath {
    TO, // towards an end: Property::blend(start, end, time), exact at both ends
    BY, // by a change: Property::add(start, change, time)
};

// What a tween is made with: the end (TO) or the change (BY).
template <class Property, TweenPath Path> struct TweenGoal {
    using Type = typename Property::Value;
};
template <class Property> struct TweenGoal<Property, TweenPath::BY> {
    using Type = typename Property::Change;
};

// Property: a traits class with
//   Value                  what the node holds (Vec2 for a position, uint8_t for an opacity...)
//   Change                 what a BY tween adds (BY only)
//   kByKeepsOtherChanges   a BY tween adds to changes made meanwhile by anything else rather
//                          than undoing them (BY only; MoveBy's stacking)
//   read(const Node&)      the start value, taken when the action starts
//   write(Node&, value)
//   blend(start, end, time) / add(start, change, time)
template <class Property, TweenPath Path> class Tween : public ActionInterval {
public:
    using Value = typename Property::Value;
    using Goal = typename TweenGoal<Property, Path>::Type;

    // duration: seconds; goal: the end (TO) or the change (BY).
    bool initWithDuration(float duration, const Goal& goal) {
        ActionInterval::initWithDuration(duration);
        goal_ = goal;
        return true;
    }

    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        start_ = Property::read(*target);
        if constexpr (kKeepsOtherChanges) {
            previous_ = start_;
        }
    }

    void update(float time) override {
        if (!target_) {
            return;
        }
        if constexpr (Path == TweenPath::TO) {
            Property::write(*target_, Property::blend(start_, goal_, time));
        } else if constexpr (kKeepsOtherChanges) {
            keepOtherChanges();
            previous_ = Property::add(start_, goal_, time);
            Property::write(*target_, previous_);
        } else {
            Property::write(*target_, Property::add(start_, goal_, time));
        }
    }

protected:
    static constexpr bool kKeepsOtherChanges = [] {
        if constexpr (Path == TweenPath::BY) {
            return Property::kByKeepsOtherChanges;
        } else {
            return false;
        }
    }();

    Tween() = default;

    // Whatever changed the property since our last update shifts our path by as much.
    void keepOtherChanges() { start_ += Property::read(*target_) - previous_; }

    Goal goal_{};
    Value start_{};
    // What the last update wrote (the properties that keep other changes).
    Value previous_{};
};

} // namespace engine
