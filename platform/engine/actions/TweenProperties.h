// The properties a Tween moves, each as a small traits class (see Tween.h for what one holds).
// Every formula here is the one its action has always used, to the letter: the determinism
// replay hashes positions and scales frame by frame, so a blend may not become an add (or the
// other way round) even where both reach the same ends.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace tween {

// A colour channel or an opacity from a float, rounded; eased times outside 0..1 are held at
// the channel's ends.
inline uint8_t toChannel(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

inline uint8_t blendChannel(uint8_t start, uint8_t end, float time) {
    return toChannel(static_cast<float>(start) * (1 - time) + static_cast<float>(end) * time);
}

inline uint8_t addToChannel(uint8_t start, int16_t change, float time) {
    return toChannel(static_cast<float>(start) + static_cast<float>(change) * time);
}

} // namespace tween

// The position in the parent's space (MoveTo, MoveBy, JumpBy, JumpTo).
struct PositionProperty {
    using Value = Vec2;
    using Change = Vec2;
    // Moves made meanwhile by anything else (another MoveBy, the game) are kept.
    static constexpr bool kByKeepsOtherChanges = true;

    static Value read(const Node& node) { return node.getPosition(); }
    static void write(Node& node, const Value& position) { node.setPosition(position); }
    // Weighted this way both ends are exact.
    static Value blend(const Value& start, const Value& end, float time) {
        return start * (1 - time) + end * time;
    }
    static Value add(const Value& start, const Change& change, float time) {
        return start + change * time;
    }
};

// The scale factors, x and y apart (ScaleTo, ScaleBy).
struct ScaleProperty {
    using Value = Vec2; // x: scaleX, y: scaleY

    static Value read(const Node& node) { return Vec2(node.getScaleX(), node.getScaleY()); }
    static void write(Node& node, const Value& scale) { node.setScale(scale.x, scale.y); }
    static Value blend(const Value& start, const Value& end, float time) {
        return Vec2(start.x * (1 - time) + end.x * time, start.y * (1 - time) + end.y * time);
    }
};

// The rotation, degrees clockwise (RotateTo, RotateBy).
struct RotationProperty {
    using Value = float;
    using Change = float;
    static constexpr bool kByKeepsOtherChanges = false;

    static Value read(const Node& node) { return node.getRotation(); }
    static void write(Node& node, Value degrees) { node.setRotation(degrees); }
    static Value blend(Value start, Value end, float time) {
        return start * (1 - time) + end * time;
    }
    static Value add(Value start, Change change, float time) { return start + change * time; }
};

// The opacity, 0 (clear) .. 255 (opaque) (FadeTo, FadeIn, FadeOut).
struct OpacityProperty {
    using Value = uint8_t;

    static Value read(const Node& node) { return node.getOpacity(); }
    static void write(Node& node, Value opacity) { node.setOpacity(opacity); }
    static Value blend(Value start, Value end, float time) {
        return tween::blendChannel(start, end, time);
    }
};

// Amounts added to each colour channel, -255..255.
struct ColorShift {
    int16_t r = 0;
    int16_t g = 0;
    int16_t b = 0;
};

// The colour, channel by channel; each channel stops at 0 and 255 (TintTo, TintBy).
struct ColorProperty {
    using Value = Color3B;
    using Change = ColorShift;
    static constexpr bool kByKeepsOtherChanges = false;

    static Value read(const Node& node) { return node.getColor(); }
    static void write(Node& node, const Value& color) { node.setColor(color); }
    static Value blend(const Value& start, const Value& end, float time) {
        return {tween::blendChannel(start.r, end.r, time),
                tween::blendChannel(start.g, end.g, time),
                tween::blendChannel(start.b, end.b, time)};
    }
    static Value add(const Value& start, const Change& change, float time) {
        return {tween::addToChannel(start.r, change.r, time),
                tween::addToChannel(start.g, change.g, time),
                tween::addToChannel(start.b, change.b, time)};
    }
};

// A progress bar's percentage, 0..100 (ProgressTo, ProgressFromTo). The target must be a
// ProgressBar: read asserts it; on any other node the value reads 0 and writes do nothing.
struct PercentageProperty {
    using Value = float;

    static Value read(const Node& node);
    static void write(Node& node, Value percent);
    // The bar's own formula, not the weighted one: kept so bars fill as they always have.
    static Value blend(Value start, Value end, float time) { return start + (end - start) * time; }
};

} // namespace engine
