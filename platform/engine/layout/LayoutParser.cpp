/*
 * Turns layout text into checked LayoutData in three passes. checkShape() scans the raw bytes for
 * what the recursive parser must not meet, rapidjson then sends its events to Builder, which
 * assembles a JSON document, and DocumentReader walks that document and fills the result. The
 * first failure ends the parse with one message, led by a byte offset in the first two passes and
 * by a JSON pointer in the third. The node tree is read before the timeline, since track paths are
 * looked up in it, and the duration before the keyframes it limits. Callers get data only when the
 * whole text passed.
 */
#include "engine/layout/LayoutParser.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

namespace engine {

namespace {

using Json = rapidjson::Value;
using Description = LayoutData::NodeDescription;
using NodeType = LayoutData::NodeType;

// Numbers beyond this are certainly mistakes, and keeping them small keeps interpolation finite.
constexpr double MAX_MAGNITUDE = 1e9;

// Every key a node may carry; each type allows a subset.
enum NodeKey : int {
    K_TYPE,
    K_NAME,
    K_POSITION,
    K_ANCHOR,
    K_SIZE,
    K_SCALE,
    K_ROTATION,
    K_OPACITY,
    K_COLOUR,
    K_VISIBLE,
    K_Z,
    K_TAG,
    K_CHILDREN,
    K_IMAGE,
    K_FRAME,
    K_NORMAL,
    K_PRESSED,
    K_DISABLED,
    K_IMAGE_SOURCE,
    K_TITLE,
    K_TITLE_FONT,
    K_ENABLED,
    K_TEXT,
    K_FONT,
    K_FONT_SIZE,
    K_ALIGN,
    K_COLOUR_OPACITY,
    K_PAGE,
    K_PERCENTAGE,
    K_MIDPOINT,
    K_CHANGE_RATE,
    // Not a key but the count of them: it sizes NODE_KEYS and ends the search in findNodeKey(), so
    // a new key goes above it.
    K_COUNT
};

// Holds the names in the order of NodeKey, because findNodeKey() returns the index as the key. A
// new key goes in the same place in both. A forgotten name would shift the later ones and leave a
// null pointer at the end.
constexpr const char* NODE_KEYS[K_COUNT] = {
    "type",       "name",     "position",  "anchor",   "size",        "scale",         "rotation",
    "opacity",    "colour",   "visible",   "z",        "tag",         "children",      "image",
    "frame",      "normal",   "pressed",   "disabled", "imageSource", "title",         "titleFont",
    "enabled",    "text",     "font",      "fontSize", "align",       "colourOpacity", "page",
    "percentage", "midpoint", "changeRate"};

// A shift by 64 or more is undefined, so the build stops before the mask runs out of bits.
static_assert(K_COUNT <= 64, "node keys are kept in a 64-bit mask");

// K_POSITION is 2, so its bit is 4. The 1 is 64 bits wide so that keys past 31 would still get a
// bit of their own.
constexpr uint64_t bit(NodeKey key) {
    return uint64_t{1} << key;
}

// The size is left out because Sprite, Button, TextBMFont and ProgressBar do not take one; the
// types that do list it themselves.
constexpr uint64_t COMMON_KEYS = bit(K_TYPE) | bit(K_NAME) | bit(K_POSITION) | bit(K_ANCHOR) |
                                 bit(K_SCALE) | bit(K_ROTATION) | bit(K_OPACITY) | bit(K_COLOUR) |
                                 bit(K_VISIBLE) | bit(K_Z) | bit(K_TAG) | bit(K_CHILDREN);

// Ties a type's name in the file to its enum value and to the extra keys it takes.
struct TypeInfo {
    const char* name;
    NodeType type;
    uint64_t keys; // beyond COMMON_KEYS
};

// A new type needs a row here, a case in the loader's makeNode(), and its name in the unknown-type
// message of node().
constexpr TypeInfo TYPES[] = {
    {"Node", NodeType::NODE, bit(K_SIZE)},
    {"Sprite", NodeType::SPRITE, bit(K_IMAGE) | bit(K_FRAME)},
    {"Button", NodeType::BUTTON,
     bit(K_NORMAL) | bit(K_PRESSED) | bit(K_DISABLED) | bit(K_IMAGE_SOURCE) | bit(K_TITLE) |
         bit(K_TITLE_FONT) | bit(K_ENABLED)},
    {"Text", NodeType::TEXT,
     bit(K_SIZE) | bit(K_TEXT) | bit(K_FONT) | bit(K_FONT_SIZE) | bit(K_ALIGN)},
    {"TextBMFont", NodeType::TEXT_BMFONT, bit(K_TEXT) | bit(K_FONT)},
    {"PageView", NodeType::PAGE_VIEW, bit(K_SIZE) | bit(K_PAGE)},
    {"Panel", NodeType::PANEL, bit(K_SIZE) | bit(K_IMAGE) | bit(K_COLOUR_OPACITY)},
    {"ProgressBar", NodeType::PROGRESS_BAR,
     bit(K_IMAGE) | bit(K_PERCENTAGE) | bit(K_MIDPOINT) | bit(K_CHANGE_RATE)},
};

// Exact, case-sensitive match; null for an unknown name.
const TypeInfo* findType(std::string_view name) {
    for (const TypeInfo& info : TYPES) {
        if (name == info.name) {
            return &info;
        }
    }
    return nullptr;
}

// The index doubles as the NodeKey value. An unknown name gives -1, which callers must test before
// passing it to bit().
int findNodeKey(std::string_view name) {
    for (int i = 0; i < K_COUNT; ++i) {
        if (name == NODE_KEYS[i]) {
            return i;
        }
    }
    return -1;
}

// Uses the stored length instead of searching for a NUL, as an escaped one may sit inside the
// string. The view is valid only while the JSON value stays in place.
std::string_view view(const Json& value) {
    return {value.GetString(), value.GetStringLength()};
}

// The first child of the name, as getChildByName finds it.
const Description* findChild(const Description& parent, const std::string& name) {
    for (const Description& child : parent.children) {
        if (child.name == name) {
            return &child;
        }
    }
    return nullptr;
}

// Walks the document, keeping the JSON pointer of the value in hand for error lines.
class DocumentReader {
public:
    // Keeps a reference, so the caller's string must outlive the reader.
    explicit DocumentReader(std::string& error) : error_(error) {}

    bool document(const Json& json, LayoutData& out);

private:
    // Enters a key or an index for as long as it lives.
    class Step {
    public:
        // Adds the part on entry and removes it on leaving the scope, early returns included.
        // fail() reads the path at the moment it is called, so an error about a value must be
        // raised while its Step is alive.
        Step(DocumentReader& reader, std::string part) : reader_(reader) {
            reader_.where_.push_back(std::move(part));
        }
        Step(DocumentReader& reader, size_t index) : Step(reader, std::to_string(index)) {}
        ~Step() { reader_.where_.pop_back(); }
        // A copy would remove the same part twice.
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        DocumentReader& reader_;
    };

    // Writes the current path as a JSON pointer followed by the message, for example
    // "/root/children/0/size: ...". In a key, '~' becomes "~0" and '/' becomes "~1", so a key
    // "a/b" reads as "a~1b". It always returns false, which lets callers write return fail(...).
    bool fail(const std::string& what) {
        std::string pointer;
        for (const std::string& part : where_) {
            pointer += '/';
            for (char c : part) {
                if (c == '~') {
                    pointer += "~0";
                } else if (c == '/') {
                    pointer += "~1";
                } else {
                    pointer += c;
                }
            }
        }
        error_ = (pointer.empty() ? std::string("/") : pointer) + ": " + what;
        return false;
    }

    bool number(const Json& json, float& out) {
        // Tested as a double before narrowing, so a huge value is refused rather than turned into
        // an infinite float.
        if (!json.IsNumber() || !std::isfinite(json.GetDouble()) ||
            std::fabs(json.GetDouble()) > MAX_MAGNITUDE) {
            return fail("expected a number (at most 1e9 in size)");
        }
        out = static_cast<float>(json.GetDouble());
        return true;
    }

    // Both bounds are allowed values; a caller that wants to shut one out tests for it afterwards.
    bool numberIn(const Json& json, float& out, float low, float high, const char* expected) {
        if (!json.IsNumber() || !std::isfinite(json.GetDouble()) || json.GetDouble() < low ||
            json.GetDouble() > high) {
            return fail(expected);
        }
        out = static_cast<float>(json.GetDouble());
        return true;
    }

    bool integer(const Json& json, int& out, int low, int high, const char* expected) {
        // IsInt() refuses 3.0, which the parser delivers as a double, and whole numbers that do
        // not fit 32 bits.
        if (!json.IsInt() || json.GetInt() < low || json.GetInt() > high) {
            return fail(expected);
        }
        out = json.GetInt();
        return true;
    }

    bool byte(const Json& json, uint8_t& out) {
        // Goes through an int so that 256 is refused instead of wrapping to 0.
        int value = 0;
        if (!integer(json, value, 0, 255, "expected an integer from 0 to 255")) {
            return false;
        }
        out = static_cast<uint8_t>(value);
        return true;
    }

    // Checks both items before writing either. The message comes from the caller, because the same
    // shape serves positions, sizes and scales.
    bool pair(const Json& json, float& a, float& b, const char* expected) {
        if (!json.IsArray() || json.Size() != 2) {
            return fail(expected);
        }
        for (rapidjson::SizeType i = 0; i < 2; ++i) {
            const Json& item = json[i];
            if (!item.IsNumber() || !std::isfinite(item.GetDouble()) ||
                std::fabs(item.GetDouble()) > MAX_MAGNITUDE) {
                return fail(expected);
            }
        }
        a = static_cast<float>(json[0].GetDouble());
        b = static_cast<float>(json[1].GetDouble());
        return true;
    }

    bool vec2(const Json& json, Vec2& out) {
        return pair(json, out.x, out.y, "expected [x, y], two numbers");
    }

    // The range is tested after the pair is read: [0.5, 1] passes and [0.5, 1.2] fails, each bound
    // being allowed.
    bool unitVec2(const Json& json, Vec2& out) {
        if (!vec2(json, out)) {
            return false;
        }
        if (out.x < 0 || out.x > 1 || out.y < 0 || out.y > 1) {
            return fail("expected [x, y], two numbers from 0 to 1");
        }
        return true;
    }

    bool size(const Json& json, Size& out) {
        if (!pair(json, out.width, out.height, "expected [w, h], two numbers")) {
            return false;
        }
        // Zero is allowed, negative sizes are not.
        if (out.width < 0 || out.height < 0) {
            return fail("expected [w, h], two numbers not below 0");
        }
        return true;
    }

    // A single number scales both axes, so 2 means (2, 2). Negative values pass.
    bool scale(const Json& json, Vec2& out) {
        if (json.IsNumber()) {
            float both = 0;
            if (!number(json, both)) {
                return false;
            }
            out = Vec2(both, both);
            return true;
        }
        return pair(json, out.x, out.y, "expected a number or [sx, sy], two numbers");
    }

    bool colour(const Json& json, Color3B& out) {
        if (!json.IsArray() || json.Size() != 3) {
            return fail("expected [r, g, b], three integers from 0 to 255");
        }
        // Collected in a local first, so the output changes only when the three channels are good.
        uint8_t rgb[3] = {};
        for (rapidjson::SizeType i = 0; i < 3; ++i) {
            if (!json[i].IsInt() || json[i].GetInt() < 0 || json[i].GetInt() > 255) {
                return fail("expected [r, g, b], three integers from 0 to 255");
            }
            rgb[i] = static_cast<uint8_t>(json[i].GetInt());
        }
        out = Color3B{rgb[0], rgb[1], rgb[2]};
        return true;
    }

    bool string(const Json& json, std::string& out) {
        if (!json.IsString()) {
            return fail("expected a string");
        }
        // Copies by length, which keeps a string with an escaped NUL whole.
        out.assign(json.GetString(), json.GetStringLength());
        return true;
    }

    bool boolean(const Json& json, bool& out) {
        if (!json.IsBool()) {
            return fail("expected true or false");
        }
        out = json.GetBool();
        return true;
    }

    // Rejects members not in the list and members given twice.
    bool onlyKeys(const Json& object, std::initializer_list<const char*> keys) {
        // One bit for each position in the key list, so a list may hold at most 64 names.
        uint64_t seen = 0;
        for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
            std::string_view name = view(it->name);
            int index = 0;
            bool known = false;
            for (const char* key : keys) {
                if (name == key) {
                    known = true;
                    break;
                }
                ++index;
            }
            // Entered before the checks, so the error points at the offending key itself.
            Step step(*this, std::string(name));
            if (!known) {
                return fail("unknown key");
            }
            // rapidjson keeps repeated members and FindMember() returns just the first, so a
            // repeat would otherwise be ignored without a word.
            if (seen & (uint64_t{1} << index)) {
                return fail("the key appears twice");
            }
            seen |= uint64_t{1} << index;
        }
        return true;
    }

    bool node(const Json& json, Description& out, int depth, bool isRoot);
    bool nodeMember(NodeKey key, const Json& json, Description& out, int depth);
    bool timeline(const Json& json, LayoutData& out);
    bool track(const Json& json, const LayoutData& data, LayoutData::Track& out);
    bool keyframeValue(const Json& json, LayoutData::Property property, LayoutData::Keyframe& out);

    std::string& error_;
    // The keys and indices from the top down to the current value, unescaped; fail() escapes them.
    std::vector<std::string> where_;
};

// Checks the top-level keys, then the format and version, and only then the content, so a file of
// another kind is told so before its nodes are read.
bool DocumentReader::document(const Json& json, LayoutData& out) {
    if (!json.IsObject()) {
        return fail("expected an object with \"format\", \"version\" and \"root\"");
    }
    if (!onlyKeys(json, {"format", "version", "root", "timeline"})) {
        return false;
    }
    auto format = json.FindMember("format");
    if (format == json.MemberEnd()) {
        return fail("missing \"format\": \"vantu-layout\"");
    }
    {
        Step step(*this, "format");
        if (!format->value.IsString() || view(format->value) != "vantu-layout") {
            return fail("expected \"vantu-layout\"");
        }
    }
    auto version = json.FindMember("version");
    if (version == json.MemberEnd()) {
        return fail("missing \"version\": 1");
    }
    {
        Step step(*this, "version");
        if (!version->value.IsInt() || version->value.GetInt() != 1) {
            return fail("expected 1, the only version there is");
        }
    }
    auto root = json.FindMember("root");
    if (root == json.MemberEnd()) {
        return fail("missing \"root\"");
    }
    {
        Step step(*this, "root");
        // The root is level 1. It must be complete before the timeline is read, because tracks
        // look up their nodes in it.
        if (!node(root->value, out.root, 1, true)) {
            return false;
        }
    }
    auto timelineMember = json.FindMember("timeline");
    // The timeline is optional. Without one the defaults stay: duration 0, 60 fps and no tracks.
    if (timelineMember != json.MemberEnd()) {
        Step step(*this, "timeline");
        return timeline(timelineMember->value, out);
    }
    return true;
}

// Reads one node and, through nodeMember(), its children. The type is looked up first, wherever it
// stands in the object, because it decides which other keys are allowed. Rules that join several
// keys are checked after the loop, as the keys may come in any order.
bool DocumentReader::node(const Json& json, Description& out, int depth, bool isRoot) {
    if (!json.IsObject()) {
        return fail("expected a node (an object with a \"type\")");
    }
    // Tested before the children are read, which stops this recursion and also limits the later
    // one that builds the nodes.
    if (depth > LayoutParser::MAX_NODE_DEPTH) {
        return fail("nodes nest deeper than 64");
    }
    auto typeMember = json.FindMember("type");
    if (typeMember == json.MemberEnd()) {
        return fail("missing \"type\"");
    }
    const TypeInfo* info = nullptr;
    {
        Step step(*this, "type");
        if (!typeMember->value.IsString()) {
            return fail("expected a string");
        }
        info = findType(view(typeMember->value));
        if (!info) {
            return fail("unknown type \"" + std::string(view(typeMember->value)) +
                        "\" (Node, Sprite, Button, Text, TextBMFont, PageView, Panel or "
                        "ProgressBar)");
        }
        // The loader makes the root a LayoutRoot without looking at its type, so the content of
        // any other type would be lost there.
        if (isRoot && info->type != NodeType::NODE) {
            return fail("the root must be a Node");
        }
    }
    out.type = info->type;

    // An allowed set rather than a list of banned keys: "fontSize" on a Sprite is refused just
    // like a misspelt key.
    const uint64_t allowed = COMMON_KEYS | info->keys;
    uint64_t seen = 0;
    for (auto it = json.MemberBegin(); it != json.MemberEnd(); ++it) {
        std::string_view name = view(it->name);
        int key = findNodeKey(name);
        Step step(*this, std::string(name));
        // The test for -1 must come first, since bit() would shift by a negative amount.
        if (key < 0 || !(allowed & bit(static_cast<NodeKey>(key)))) {
            return fail(std::string("unknown key for a ") + info->name);
        }
        // Without this a second value would overwrite the first unnoticed.
        if (seen & bit(static_cast<NodeKey>(key))) {
            return fail("the key appears twice");
        }
        seen |= bit(static_cast<NodeKey>(key));
        if (!nodeMember(static_cast<NodeKey>(key), it->value, out, depth)) {
            return false;
        }
    }

    if (out.type == NodeType::SPRITE && (seen & bit(K_IMAGE)) && (seen & bit(K_FRAME))) {
        Step step(*this, "frame");
        return fail("a Sprite takes \"image\" or \"frame\", not both");
    }
    // The loader creates the bar's sprite from this name without testing it, so the key is
    // required here.
    if (out.type == NodeType::PROGRESS_BAR && !(seen & bit(K_IMAGE))) {
        return fail("missing \"image\" (the picture of the full bar)");
    }
    if (out.type == NodeType::PAGE_VIEW) {
        // Only Panel children count as pages. With two of them, page 1 passes and page 2 fails.
        // Page 0 passes even when there are none, because it is also the default.
        auto pages =
            std::count_if(out.children.begin(), out.children.end(),
                          [](const Description& child) { return child.type == NodeType::PANEL; });
        if (out.page > 0 && out.page >= pages) {
            Step step(*this, "page");
            return fail("no page " + std::to_string(out.page) + " (the view has " +
                        std::to_string(pages) + ")");
        }
    }
    return true;
}

// Reads one member into its field. For optionals, emplace() marks the field as given and then
// fills it, so a key written in the file counts as set even when it repeats a default. If the
// value is bad the field stays set, but the whole result is then dropped.
bool DocumentReader::nodeMember(NodeKey key, const Json& json, Description& out, int depth) {
    switch (key) {
    case K_TYPE:
        return true; // read first, above
    case K_NAME:
        if (!string(json, out.name)) {
            return false;
        }
        // Track paths are split at '/', so a name with one could never be reached. Two siblings
        // may share a name; a track then takes the first.
        if (out.name.find('/') != std::string::npos) {
            return fail("a name must not contain '/', which separates the levels of a path");
        }
        return true;
    case K_POSITION:
        return vec2(json, out.position.emplace());
    case K_ANCHOR:
        return vec2(json, out.anchor.emplace());
    case K_SIZE:
        return size(json, out.size.emplace());
    case K_SCALE:
        return scale(json, out.scale.emplace());
    case K_ROTATION:
        return number(json, out.rotation.emplace());
    case K_OPACITY:
        return byte(json, out.opacity.emplace());
    case K_COLOUR:
        return colour(json, out.colour.emplace());
    case K_VISIBLE:
        return boolean(json, out.visible.emplace());
    case K_Z:
        return integer(json, out.z, INT32_MIN, INT32_MAX, "expected an integer");
    case K_TAG:
        return integer(json, out.tag.emplace(), INT32_MIN, INT32_MAX, "expected an integer");
    case K_CHILDREN: {
        if (!json.IsArray()) {
            return fail("expected an array of nodes");
        }
        // Sized once before the loop, so the reference handed to node() stays valid while deeper
        // levels are read.
        out.children.resize(json.Size());
        for (rapidjson::SizeType i = 0; i < json.Size(); ++i) {
            Step step(*this, i);
            if (!node(json[i], out.children[i], depth + 1, false)) {
                return false;
            }
        }
        return true;
    }
    case K_IMAGE:
        return string(json, out.image);
    case K_FRAME:
        return string(json, out.frame);
    case K_NORMAL:
        return string(json, out.normal);
    case K_PRESSED:
        return string(json, out.pressed);
    case K_DISABLED:
        return string(json, out.disabled);
    case K_IMAGE_SOURCE: {
        std::string source;
        if (!string(json, source)) {
            return false;
        }
        if (source != "file" && source != "frame") {
            return fail("expected \"file\" or \"frame\"");
        }
        // Without the key the flag stays false and the button's pictures are files.
        out.imagesAreFrames = source == "frame";
        return true;
    }
    case K_TITLE:
        return string(json, out.title);
    case K_TITLE_FONT:
        return string(json, out.titleFont);
    case K_ENABLED:
        return boolean(json, out.enabled);
    case K_TEXT:
        return string(json, out.text);
    case K_FONT:
        return string(json, out.font);
    case K_FONT_SIZE: {
        float value = 0;
        // The range check lets 0 through, so it is refused below. Testing after the cast also
        // catches a tiny positive number that becomes 0 as a float.
        if (!numberIn(json, value, 0, 10000, "expected a number above 0 (design points)")) {
            return false;
        }
        if (value <= 0) {
            return fail("expected a number above 0 (design points)");
        }
        out.fontSize = value;
        return true;
    }
    case K_ALIGN: {
        std::string align;
        if (!string(json, align)) {
            return false;
        }
        if (align == "left") {
            out.align = LayoutData::Align::LEFT;
        } else if (align == "center") {
            out.align = LayoutData::Align::CENTER;
        } else if (align == "right") {
            out.align = LayoutData::Align::RIGHT;
        } else {
            return fail("expected \"left\", \"center\" or \"right\"");
        }
        return true;
    }
    case K_COLOUR_OPACITY:
        return byte(json, out.colourOpacity);
    case K_PAGE:
        // Only the sign is checked here; node() compares the page with the number of Panels once
        // the children are known.
        return integer(json, out.page, 0, INT32_MAX, "expected an integer not below 0");
    case K_PERCENTAGE:
        return numberIn(json, out.percentage, 0, 100, "expected a number from 0 to 100");
    case K_MIDPOINT:
        return unitVec2(json, out.midpoint.emplace());
    case K_CHANGE_RATE:
        return unitVec2(json, out.changeRate.emplace());
    // Listed so that the switch names each enum value without a default, which lets a compiler
    // warn about a new key that has no case.
    case K_COUNT:
        break;
    }
    return fail("unknown key");
}

bool DocumentReader::timeline(const Json& json, LayoutData& out) {
    if (!json.IsObject()) {
        return fail("expected an object with \"duration\"");
    }
    if (!onlyKeys(json, {"duration", "fps", "tracks"})) {
        return false;
    }
    auto duration = json.FindMember("duration");
    if (duration == json.MemberEnd()) {
        return fail("missing \"duration\" (the last frame)");
    }
    {
        Step step(*this, "duration");
        // Read before the tracks, because each keyframe is checked against it.
        if (!integer(duration->value, out.duration, 0, 1000000,
                     "expected an integer from 0 to 1000000 (frames)")) {
            return false;
        }
    }
    // When absent, the rate stays at the 60 that LayoutData starts with. The lower bound of 1
    // keeps the timeline moving forwards.
    if (auto fps = json.FindMember("fps"); fps != json.MemberEnd()) {
        Step step(*this, "fps");
        if (!numberIn(fps->value, out.fps, 1, 1000, "expected a number from 1 to 1000")) {
            return false;
        }
    }
    auto tracks = json.FindMember("tracks");
    // A timeline without tracks is valid: it moves no nodes but still counts frames and can call
    // back at its end.
    if (tracks == json.MemberEnd()) {
        return true;
    }
    // Lives until the function returns, so the errors of single tracks carry "tracks" and then
    // their index.
    Step step(*this, "tracks");
    if (!tracks->value.IsArray()) {
        return fail("expected an array of tracks");
    }
    // Paths are compared as written. That is enough because track() refuses empty names, so "a//b"
    // or "a/" cannot stand for a node already listed.
    std::set<std::pair<std::string, int>> animated; // node path and property
    // Sized once, so the reference to an entry holds while track() fills it. Meanwhile track()
    // reads only the root and the duration from the same data.
    out.tracks.resize(tracks->value.Size());
    for (rapidjson::SizeType i = 0; i < tracks->value.Size(); ++i) {
        Step index(*this, i);
        LayoutData::Track& entry = out.tracks[i];
        if (!track(tracks->value[i], out, entry)) {
            return false;
        }
        // Two tracks on one property would overwrite each other on the node, so the second is an
        // error.
        if (!animated.emplace(entry.node, static_cast<int>(entry.property)).second) {
            Step property(*this, "property");
            return fail("a second track for this node and property");
        }
    }
    return true;
}

// Reads the node path, then the property, then the keyframes: the property decides what shape a
// keyframe's value has.
bool DocumentReader::track(const Json& json, const LayoutData& data, LayoutData::Track& out) {
    if (!json.IsObject()) {
        return fail("expected a track (\"node\", \"property\", \"keyframes\")");
    }
    if (!onlyKeys(json, {"node", "property", "keyframes"})) {
        return false;
    }
    auto path = json.FindMember("node");
    if (path == json.MemberEnd()) {
        return fail("missing \"node\" (a path from the root, \"\" for the root)");
    }
    {
        Step step(*this, "node");
        if (!string(path->value, out.node)) {
            return false;
        }
        // Walks down the described tree name by name, so a path that leads nowhere fails here
        // rather than at run time.
        const Description* at = &data.root;
        size_t begin = 0;
        // For "panel/icon" the names span 0..5 and 6..10, and begin = 11 ends the loop. The <=
        // gives a trailing '/' one more round, which finds an empty name and fails. An empty path
        // skips the loop and means the root.
        while (!out.node.empty() && begin <= out.node.size()) {
            // The last name has no '/' after it; min() turns the npos into the end of the string.
            size_t end = std::min(out.node.find('/', begin), out.node.size());
            std::string name = out.node.substr(begin, end - begin);
            if (name.empty()) {
                return fail("an empty name in the path \"" + out.node + "\"");
            }
            at = findChild(*at, name);
            if (!at) {
                return fail("no node \"" + out.node + "\" in this layout");
            }
            out.path.push_back(std::move(name));
            begin = end + 1;
        }
    }
    auto propertyMember = json.FindMember("property");
    if (propertyMember == json.MemberEnd()) {
        return fail("missing \"property\"");
    }
    {
        Step step(*this, "property");
        std::string name;
        if (!string(propertyMember->value, name)) {
            return false;
        }
        static constexpr std::pair<const char*, LayoutData::Property> PROPERTIES[] = {
            {"position", LayoutData::Property::POSITION},
            {"scale", LayoutData::Property::SCALE},
            {"rotation", LayoutData::Property::ROTATION},
            {"opacity", LayoutData::Property::OPACITY},
            {"visible", LayoutData::Property::VISIBLE},
            {"colour", LayoutData::Property::COLOUR},
        };
        auto found = std::find_if(std::begin(PROPERTIES), std::end(PROPERTIES),
                                  [&](const auto& entry) { return name == entry.first; });
        if (found == std::end(PROPERTIES)) {
            return fail("unknown property (position, scale, rotation, opacity, visible or "
                        "colour)");
        }
        out.property = found->second;
    }
    auto keyframes = json.FindMember("keyframes");
    if (keyframes == json.MemberEnd()) {
        return fail("missing \"keyframes\"");
    }
    Step step(*this, "keyframes");
    // At least one keyframe is required because the timeline reads the first one without checking.
    if (!keyframes->value.IsArray() || keyframes->value.Empty()) {
        return fail("expected an array of at least one keyframe");
    }
    // Remembers where each keyframe stood in the file, so that an error found after sorting can
    // still point to it.
    std::vector<std::pair<int, size_t>> order; // frame, index in the file
    out.keyframes.resize(keyframes->value.Size());
    for (rapidjson::SizeType i = 0; i < keyframes->value.Size(); ++i) {
        Step index(*this, i);
        const Json& key = keyframes->value[i];
        LayoutData::Keyframe& keyframe = out.keyframes[i];
        if (!key.IsObject()) {
            return fail("expected a keyframe (\"frame\", \"value\", \"ease\")");
        }
        if (!onlyKeys(key, {"frame", "value", "ease"})) {
            return false;
        }
        auto frame = key.FindMember("frame");
        if (frame == key.MemberEnd()) {
            return fail("missing \"frame\"");
        }
        {
            Step at(*this, "frame");
            // No keyframe may lie past the duration, as play ranges are clamped to it and would
            // never reach it.
            if (!frame->value.IsInt() || frame->value.GetInt() < 0 ||
                frame->value.GetInt() > data.duration) {
                return fail("expected an integer from 0 to the duration, " +
                            std::to_string(data.duration));
            }
            keyframe.frame = frame->value.GetInt();
        }
        auto value = key.FindMember("value");
        if (value == key.MemberEnd()) {
            return fail("missing \"value\"");
        }
        {
            Step at(*this, "value");
            if (!keyframeValue(value->value, out.property, keyframe)) {
                return false;
            }
        }
        // The ease shapes the stretch from this keyframe to the next, so on the last one it has no
        // effect. Linear when absent.
        if (auto ease = key.FindMember("ease"); ease != key.MemberEnd()) {
            Step at(*this, "ease");
            std::string name;
            if (!string(ease->value, name)) {
                return false;
            }
            if (name == "linear") {
                keyframe.ease = LayoutData::Ease::LINEAR;
            } else if (name == "in") {
                keyframe.ease = LayoutData::Ease::IN;
            } else if (name == "out") {
                keyframe.ease = LayoutData::Ease::OUT;
            } else if (name == "inOut") {
                keyframe.ease = LayoutData::Ease::IN_OUT;
            } else if (name == "step") {
                keyframe.ease = LayoutData::Ease::STEP;
            } else {
                return fail("expected \"linear\", \"in\", \"out\", \"inOut\" or \"step\"");
            }
        }
        order.emplace_back(keyframe.frame, i);
    }
    // Pairs sort by frame and then by index, which puts equal frames side by side. Frames 10, 0,
    // 10 become (0, 1), (10, 0), (10, 2), and the error names keyframe 2, the later one in the
    // file.
    std::sort(order.begin(), order.end());
    for (size_t i = 1; i < order.size(); ++i) {
        if (order[i].first == order[i - 1].first) {
            size_t later = std::max(order[i].second, order[i - 1].second);
            Step index(*this, later);
            Step at(*this, "frame");
            return fail("frame " + std::to_string(order[i].first) +
                        " already has a keyframe in this track");
        }
    }
    // The timeline finds its place by binary search and divides by the gap between neighbours, so
    // keyframes must be in order and on distinct frames. They may be written in any order in the
    // file.
    std::stable_sort(out.keyframes.begin(), out.keyframes.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    return true;
}

// Reads the value in the property's own shape into up to three floats; those a property does not
// use stay 0. The same readers serve node members, so a track accepts what the node key of that
// name accepts.
bool DocumentReader::keyframeValue(const Json& json, LayoutData::Property property,
                                   LayoutData::Keyframe& out) {
    switch (property) {
    case LayoutData::Property::POSITION:
        return pair(json, out.value[0], out.value[1], "expected [x, y], two numbers");
    case LayoutData::Property::SCALE: {
        Vec2 value;
        if (!scale(json, value)) {
            return false;
        }
        out.value[0] = value.x;
        out.value[1] = value.y;
        return true;
    }
    case LayoutData::Property::ROTATION:
        return number(json, out.value[0]);
    case LayoutData::Property::OPACITY: {
        uint8_t value = 0;
        if (!byte(json, value)) {
            return false;
        }
        out.value[0] = value;
        return true;
    }
    case LayoutData::Property::VISIBLE: {
        bool value = false;
        if (!boolean(json, value)) {
            return false;
        }
        // Stored as 1 or 0; the timeline shows the node from 0.5 up.
        out.value[0] = value ? 1.0f : 0.0f;
        return true;
    }
    case LayoutData::Property::COLOUR: {
        Color3B value;
        if (!colour(json, value)) {
            return false;
        }
        out.value[0] = value.r;
        out.value[1] = value.g;
        out.value[2] = value.b;
        return true;
    }
    }
    // Reached only for a value outside the enum.
    return fail("unknown property");
}

// Finds what the parser must not meet: nesting deeper than the limit (it recurses once per
// level) and NUL bytes (its in-place reading stops at one). The byte offset, or npos.
size_t checkShape(std::string_view text, std::string& what) {
    int depth = 0;
    // Brackets inside a string are text and must not count as nesting.
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\0') {
            what = "a NUL byte";
            return i;
        }
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string. The skipped
                // byte still needs its own NUL test.
                ++i;
                if (i < text.size() && text[i] == '\0') {
                    what = "a NUL byte";
                    return i;
                }
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Arrays and objects share one count. Whether the closing bracket is of the right kind
            // is left to the parser.
            if (++depth > LayoutParser::MAX_JSON_DEPTH) {
                what = "arrays and objects nest deeper than " +
                       std::to_string(LayoutParser::MAX_JSON_DEPTH);
                return i;
            }
        } else if ((c == ']' || c == '}') && --depth < 0) {
            return std::string_view::npos; // a syntax error, which the parser reports
        }
    }
    // Also the result for text that ends inside a string or an open bracket; the parser reports
    // those.
    return std::string_view::npos;
}

// Builds the document from the parser's events. The parser runs in place and recursively, which
// keeps it off its internal stack: this rapidjson's stack does arithmetic on a null pointer at
// its first push, and the sanitizers rightly stop there.
class Builder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Builder> {
public:
    // The allocator owns the memory behind the values, so it must outlive the builder and the
    // document.
    explicit Builder(rapidjson::MemoryPoolAllocator<>& allocator) : allocator_(allocator) {}

    // Each handler returns true to let the parser go on.
    bool Null() { return push(Json()); }
    bool Bool(bool value) { return push(Json(value)); }
    bool Int(int value) { return push(Json(value)); }
    bool Uint(unsigned value) { return push(Json(value)); }
    bool Int64(int64_t value) { return push(Json(value)); }
    bool Uint64(uint64_t value) { return push(Json(value)); }
    bool Double(double value) { return push(Json(value)); }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        // Passing the allocator copies the text, so the document does not depend on the buffer
        // being parsed.
        return push(Json(text, length, allocator_));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) {
        // Keys go on the same list as values, so an open object's items alternate between key and
        // value.
        return String(text, length, copy);
    }
    // Nothing to record at the start: the end event brings the count, and that is enough to find
    // the items.
    bool StartObject() { return true; }
    bool EndObject(rapidjson::SizeType members) {
        Json object(rapidjson::kObjectType);
        // Inner arrays and objects have already been folded into one value each, so the last 2 *
        // members entries belong to this object. With 5 entries and 2 members it starts at 1, and
        // entry 0 belongs to an outer level.
        const size_t first = values_.size() - 2 * size_t{members};
        for (size_t i = first; i < values_.size(); i += 2) {
            // AddMember() moves the key and value out, and the emptied entries are dropped by the
            // resize below.
            object.AddMember(values_[i], values_[i + 1], allocator_);
        }
        values_.resize(first);
        return push(std::move(object));
    }
    bool StartArray() { return true; }
    bool EndArray(rapidjson::SizeType count) {
        Json array(rapidjson::kArrayType);
        const size_t first = values_.size() - count;
        // The pool allocator does not reuse freed blocks, so reserving the exact size avoids
        // leaving smaller copies behind.
        array.Reserve(count, allocator_);
        for (size_t i = first; i < values_.size(); ++i) {
            array.PushBack(values_[i], allocator_);
        }
        values_.resize(first);
        return push(std::move(array));
    }

    // Valid only after a parse without error, when a single value is left: the whole document.
    Json& root() { return values_.back(); }

private:
    bool push(Json&& value) {
        values_.push_back(std::move(value));
        return true;
    }

    rapidjson::MemoryPoolAllocator<>& allocator_;
    std::vector<Json> values_; // open arrays' items, open objects' keys and values
};

} // namespace

// Runs the passes in order of cost and need: size, raw scan, syntax, content. Returns null with
// the error filled in at the first failure; on success the error string is left as it was.
std::shared_ptr<const LayoutData> LayoutParser::parse(std::string_view text,
                                                      const std::string& file, std::string& error) {
    if (text.size() > MAX_TEXT_SIZE) {
        error = "byte " + std::to_string(MAX_TEXT_SIZE) + ": larger than 16 MiB";
        return nullptr;
    }
    std::string what;
    // Must come before the parser, which recurses once per level and would otherwise be bounded by
    // nothing but the stack.
    if (size_t at = checkShape(text, what); at != std::string_view::npos) {
        error = "byte " + std::to_string(at) + ": " + what;
        return nullptr;
    }
    // Read in place, so a copy ending in NULs: the UTF-8 check reads up to three bytes past a
    // sequence cut short by the end of the text before it fails.
    std::string buffer(text);
    buffer.append(8, '\0');
    // The stream writes decoded strings back into the buffer, which is why it works on the copy
    // and the caller's text stays unchanged.
    rapidjson::InsituStringStream stream(buffer.data());
    // Declared before the builder, so it is destroyed after the values that live in it. Both may
    // go on return, because LayoutData keeps its own copies of the strings.
    rapidjson::MemoryPoolAllocator<> allocator;
    Builder builder(allocator);
    rapidjson::Reader parser;
    rapidjson::ParseResult parsed =
        parser.Parse<rapidjson::kParseInsituFlag | rapidjson::kParseValidateEncodingFlag>(stream,
                                                                                          builder);
    if (parsed.IsError()) {
        // The padding makes the buffer longer than the text, so the offset is held to the text's
        // end.
        error = "byte " + std::to_string(std::min(parsed.Offset(), text.size())) + ": " +
                rapidjson::GetParseError_En(parsed.Code());
        return nullptr;
    }
    auto data = std::make_shared<LayoutData>();
    // This identity is written into the root and compared by timelines, so it is set from the
    // caller's argument and not from anything in the text.
    data->file = file;
    DocumentReader reader(error);
    // The root value exists only because the parse above succeeded. On failure the reader has
    // already written the error, and the half-filled data is dropped.
    if (!reader.document(builder.root(), *data)) {
        return nullptr;
    }
    return data;
}

} // namespace engine
