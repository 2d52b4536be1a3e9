// A layout file once parsed and checked: the description of its node tree and its timeline.
// LayoutParser makes it, LayoutLoader caches it per file and builds nodes from it, and every
// ActionTimeline of the file shares it. Immutable once made.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LayoutData {
    enum class NodeType { NODE, SPRITE, BUTTON, TEXT, TEXT_BMFONT, PAGE_VIEW, PANEL, PROGRESS_BAR };
    enum class Align { LEFT, CENTER, RIGHT };

    // One node of the tree; unset optionals keep the type's own default.
    struct NodeDescription {
        NodeType type = NodeType::NODE;
        std::string name;
        std::optional<Vec2> position;
        std::optional<Vec2> anchor;
        std::optional<Size> size;
        std::optional<Vec2> scale;
        std::optional<float> rotation;
        std::optional<uint8_t> opacity;
        std::optional<Color3B> colour; // a Panel's background fill, everyone else's tint
        std::optional<bool> visible;
        int z = 0;
        std::optional<int> tag;

        std::string image;                        // Sprite, Panel, ProgressBar
        std::string frame;                        // Sprite
        std::string normal, pressed, disabled;    // Button
        bool imagesAreFrames = false;             // Button
        std::string title, titleFont;             // Button
        bool enabled = true;                      // Button
        std::string text, font;                   // Text, TextBMFont
        std::optional<float> fontSize;            // Text
        Align align = Align::LEFT;                // Text
        uint8_t colourOpacity = 255;              // Panel
        int page = 0;                             // PageView
        float percentage = 100;                   // ProgressBar
        std::optional<Vec2> midpoint, changeRate; // ProgressBar

        std::vector<NodeDescription> children;
    };

    enum class Property { POSITION, SCALE, ROTATION, OPACITY, VISIBLE, COLOUR };
    enum class Ease { LINEAR, IN, OUT, IN_OUT, STEP };

    struct Keyframe {
        int frame = 0;
        float value[3] = {0, 0, 0}; // x y / sx sy / degrees / opacity / 0 or 1 / r g b
        Ease ease = Ease::LINEAR;
    };

    struct Track {
        std::string node;              // as written, for log lines
        std::vector<std::string> path; // its names, root excluded
        Property property = Property::POSITION;
        std::vector<Keyframe> keyframes; // sorted by frame, never empty
    };

    std::string file; // the identity roots are marked with: a full path, or the text's name
    NodeDescription root;
    int duration = 0;
    float fps = 60;
    std::vector<Track> tracks;
};

} // namespace engine
