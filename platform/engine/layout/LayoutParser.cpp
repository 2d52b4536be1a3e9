/*
 * Turns the JSON text of a layout into a LayoutData, or into one error line that says where the
 * text is wrong. Parsing runs in two passes: DocumentBuilder receives the JSON reader's events and
 * builds a document tree, noting where objects repeat a key, then DocumentReader walks that tree,
 * checks every value and fills the node tree and the timeline. The first pass reports faults by
 * byte, the second by JSON pointer. Both stop at the first fault by returning false all the way
 * up, so a half-filled LayoutData is dropped and never reaches the caller. Within the second pass
 * order matters: the node tree is read before the timeline, whose tracks look their nodes up in
 * it.
 */
#include "engine/layout/LayoutParser.h"

#include "engine/base/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Objects keep their members in the file's order, so errors are found in the order they are
// written.
using Json = nlohmann::ordered_json;
using Description = LayoutData::NodeDescription;
using NodeType = LayoutData::NodeType;

// Numbers beyond this are certainly mistakes, and keeping them small keeps interpolation finite.
constexpr double kMaxMagnitude = 1e9;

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
    K_COUNT
};

// Indexed by NodeKey, so the order here must follow the enum exactly; findNodeKey turns a position
// in this table straight into a key. A new key needs its entry in both places, and a case in
// nodeMember.
constexpr const char* kNodeKeys[K_COUNT] = {
    "type",       "name",     "position",  "anchor",   "size",        "scale",         "rotation",
    "opacity",    "colour",   "visible",   "z",        "tag",         "children",      "image",
    "frame",      "normal",   "pressed",   "disabled", "imageSource", "title",         "titleFont",
    "enabled",    "text",     "font",      "fontSize", "align",       "colourOpacity", "page",
    "percentage", "midpoint", "changeRate"};

// A shift by 64 or more is undefined for a uint64_t, so bit() holds only up to this many keys.
static_assert(K_COUNT <= 64, "node keys are kept in a 64-bit mask");

// The one is widened before the shift so that keys past 31 would still get a bit of their own;
// K_IMAGE, the 14th key, gives 1 << 13 = 8192.
constexpr uint64_t bit(NodeKey key) {
    return uint64_t{1} << key;
}

// The size is left out because only some types accept one: a "size" on a Sprite or a Button is
// refused as an unknown key.
constexpr uint64_t kCommonKeys = bit(K_TYPE) | bit(K_NAME) | bit(K_POSITION) | bit(K_ANCHOR) |
                                 bit(K_SCALE) | bit(K_ROTATION) | bit(K_OPACITY) | bit(K_COLOUR) |
                                 bit(K_VISIBLE) | bit(K_Z) | bit(K_TAG) | bit(K_CHILDREN);

// One row per node type: its spelling in the file, its enum value and the extra keys it accepts. A
// type absent from kTypes cannot be written in a layout.
struct TypeInfo {
    const char* name;
    NodeType type;
    uint64_t keys; // beyond kCommonKeys
};

constexpr TypeInfo kTypes[] = {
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

// Exact and case-sensitive, so "sprite" finds nothing. The pointer is into the constant table and
// stays valid for the whole run.
const TypeInfo* findType(std::string_view name) {
    for (const TypeInfo& info : kTypes) {
        if (name == info.name) {
            return &info;
        }
    }
    return nullptr;
}

// Returns the NodeKey as an int so that -1 can stand for an unknown name; callers must test for
// that before they cast or shift.
int findNodeKey(std::string_view name) {
    for (int i = 0; i < K_COUNT; ++i) {
        if (name == kNodeKeys[i]) {
            return i;
        }
    }
    return -1;
}

// The value must already be known to be a string, since get_ref throws on any other type. The
// reference lives as long as the document.
const std::string& text(const Json& value) {
    return value.get_ref<const std::string&>();
}

// An int of the file: an integer that fits (a number with a fraction or an exponent never is).
bool isInt(const Json& value) {
    // Unsigned numbers are tested first because the library counts them as integers too, and one
    // above the int64_t range would wrap when read as signed: 18446744073709551615 would come out
    // as -1 and pass the check below.
    if (value.is_number_unsigned()) {
        return value.get<uint64_t>() <= INT32_MAX;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        return number >= INT32_MIN && number <= INT32_MAX;
    }
    return false;
}

// Call it only after isInt has accepted the value; it neither checks the type nor the range.
int asInt(const Json& value) {
    return static_cast<int>(value.get<int64_t>());
}

double asDouble(const Json& value) {
    return value.get<double>();
}

// The member's value, or null; of a key given twice the first.
const Json* findMember(const Json& object, std::string_view name) {
    // The ordered object is a plain list of pairs, so this is a linear search, and it throws if
    // the value is not an object. Callers have checked that first.
    for (const auto& [key, value] : object.get_ref<const Json::object_t&>()) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

// Where an object of the document repeats a key: the reader keeps the first member of a name
// and notes the first repeat, so the checks still meet it where the file has it.
struct Repeat {
    size_t before; // members of other names that come before it
    std::string key;
};
using Repeats = std::unordered_map<const Json::object_t*, Repeat>;

// The first child of the name, as getChildByName finds it.
const Description* findChild(const Description& parent, const std::string& name) {
    // Sibling names need not be unique; a later node with the same name cannot be reached by a
    // track.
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
    // Keeps references to both arguments, so the builder that owns the repeats and the caller's
    // error string must outlive the reader.
    DocumentReader(const Repeats& repeats, std::string& error) : repeats_(repeats), error_(error) {}

    bool document(const Json& json, LayoutData& out);

private:
    // Enters a key or an index for as long as it lives.
    class Step {
    public:
        // Pushes on entry and pops in the destructor, so each early return leaves the path right.
        // A fail() meant to name this part must therefore run while the Step is alive, and Steps
        // must end in the reverse order of their creation, which scoping ensures.
        Step(DocumentReader& reader, std::string part) : reader_(reader) {
            reader_.where_.push_back(std::move(part));
        }
        Step(DocumentReader& reader, size_t index) : Step(reader, std::to_string(index)) {}
        ~Step() { reader_.where_.pop_back(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        DocumentReader& reader_;
    };

    // Joins the current path into a JSON pointer and always returns false, so that checks can end
    // with return fail(...). The escapes keep a key with a slash from looking like two levels: an
    // unknown key "a/b" in the root's first child gives "/root/children/0/a~1b: ...". An empty
    // path, meaning the document itself, is written as "/".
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

    // Calls visit(key, value) for each member in the file's order; fails at a repeated key.
    template <class Visit> bool eachMember(const Json& object, Visit visit) {
        const auto& members = object.get_ref<const Json::object_t&>();
        auto repeat = repeats_.find(&members);
        size_t index = 0;
        // The loop has no end condition of its own because a repeat can come after the last kept
        // member, so the pass that stands at the end must still look for one.
        for (auto it = members.begin();; ++it, ++index) {
            // Tested before the member is visited, so faults come out in file order. For keys a,
            // b, a, c the builder keeps a, b, c and notes 2 members before the repeat: a and b are
            // visited, then index 2 matches and fails before c is looked at.
            if (repeat != repeats_.end() && repeat->second.before == index) {
                Step step(*this, repeat->second.key);
                return fail("the key appears twice");
            }
            if (it == members.end()) {
                return true;
            }
            if (!visit(it->first, it->second)) {
                return false;
            }
        }
    }

    // The limit is checked on the double, before it is narrowed, so the float is finite. Zero and
    // negative numbers pass.
    bool number(const Json& json, float& out) {
        if (!json.is_number() || !std::isfinite(asDouble(json)) ||
            std::fabs(asDouble(json)) > kMaxMagnitude) {
            return fail("expected a number (at most 1e9 in size)");
        }
        out = static_cast<float>(asDouble(json));
        return true;
    }

    // Both bounds are inclusive. The caller words the message, since the range is part of what the
    // user has to be told.
    bool numberIn(const Json& json, float& out, float low, float high, const char* expected) {
        if (!json.is_number() || !std::isfinite(asDouble(json)) || asDouble(json) < low ||
            asDouble(json) > high) {
            return fail(expected);
        }
        out = static_cast<float>(asDouble(json));
        return true;
    }

    // isInt comes first because asInt has no checks of its own. A number written as 2.0 is
    // refused, being a float to the JSON reader.
    bool integer(const Json& json, int& out, int low, int high, const char* expected) {
        if (!isInt(json) || asInt(json) < low || asInt(json) > high) {
            return fail(expected);
        }
        out = asInt(json);
        return true;
    }

    // Goes through an int so that 256 or -1 is refused rather than wrapped into the byte's range.
    bool byte(const Json& json, uint8_t& out) {
        int value = 0;
        if (!integer(json, value, 0, 255, "expected an integer from 0 to 255")) {
            return false;
        }
        out = static_cast<uint8_t>(value);
        return true;
    }

    // Both items are checked before either output is written. A bad item is reported at the array,
    // not at its index, because the message describes the whole pair.
    bool pair(const Json& json, float& a, float& b, const char* expected) {
        if (!json.is_array() || json.size() != 2) {
            return fail(expected);
        }
        for (const Json& item : json) {
            if (!item.is_number() || !std::isfinite(asDouble(item)) ||
                std::fabs(asDouble(item)) > kMaxMagnitude) {
                return fail(expected);
            }
        }
        a = static_cast<float>(asDouble(json[0]));
        b = static_cast<float>(asDouble(json[1]));
        return true;
    }

    bool vec2(const Json& json, Vec2& out) {
        return pair(json, out.x, out.y, "expected [x, y], two numbers");
    }

    // The output is already written when the range check fails, which does no harm because any
    // failure discards the whole layout. Both ends, 0 and 1, are allowed.
    bool unitVec2(const Json& json, Vec2& out) {
        if (!vec2(json, out)) {
            return false;
        }
        if (out.x < 0 || out.x > 1 || out.y < 0 || out.y > 1) {
            return fail("expected [x, y], two numbers from 0 to 1");
        }
        return true;
    }

    // Zero is a valid width or height; only negative ones are refused, after the pair has been
    // stored.
    bool size(const Json& json, Size& out) {
        if (!pair(json, out.width, out.height, "expected [w, h], two numbers")) {
            return false;
        }
        if (out.width < 0 || out.height < 0) {
            return fail("expected [w, h], two numbers not below 0");
        }
        return true;
    }

    // A single number sets both axes, so 2 and [2, 2] mean the same. Zero and negative scales
    // pass.
    bool scale(const Json& json, Vec2& out) {
        if (json.is_number()) {
            float both = 0;
            if (!number(json, both)) {
                return false;
            }
            out = Vec2(both, both);
            return true;
        }
        return pair(json, out.x, out.y, "expected a number or [sx, sy], two numbers");
    }

    // Checks the items itself instead of calling byte() so that the message speaks of the whole
    // triple. The output changes only once all three components are good.
    bool colour(const Json& json, Color3B& out) {
        if (!json.is_array() || json.size() != 3) {
            return fail("expected [r, g, b], three integers from 0 to 255");
        }
        uint8_t rgb[3] = {};
        for (size_t i = 0; i < 3; ++i) {
            if (!isInt(json[i]) || asInt(json[i]) < 0 || asInt(json[i]) > 255) {
                return fail("expected [r, g, b], three integers from 0 to 255");
            }
            rgb[i] = static_cast<uint8_t>(asInt(json[i]));
        }
        out = Color3B{rgb[0], rgb[1], rgb[2]};
        return true;
    }

    // An empty string is accepted; rules about the content belong to the callers.
    bool string(const Json& json, std::string& out) {
        if (!json.is_string()) {
            return fail("expected a string");
        }
        out = text(json);
        return true;
    }

    bool boolean(const Json& json, bool& out) {
        if (!json.is_boolean()) {
            return fail("expected true or false");
        }
        out = json.get<bool>();
        return true;
    }

    // A string that must be one of the table's words; out gets the word's value.
    template <typename T, size_t N>
    bool word(const Json& json, const std::pair<const char*, T> (&words)[N], T& out,
              const char* expected) {
        std::string given;
        if (!string(json, given)) {
            return false;
        }
        // The comparison is exact and case-sensitive. When no word matches, the output keeps what
        // it had.
        auto found = std::find_if(std::begin(words), std::end(words),
                                  [&](const auto& entry) { return given == entry.first; });
        if (found == std::end(words)) {
            return fail(expected);
        }
        out = found->second;
        return true;
    }

    // An object whose members are all in the list, none given twice.
    bool objectOf(const Json& json, std::initializer_list<const char*> keys, const char* expected) {
        // The type test has to come first, as walking the members of anything but an object would
        // throw.
        return json.is_object() ? onlyKeys(json, keys) : fail(expected);
    }

    // Rejects members not in the list and members given twice.
    bool onlyKeys(const Json& object, std::initializer_list<const char*> keys) {
        // An unknown key and a repeated key are both faults, and the one the file has first is
        // reported.
        return eachMember(object, [&](const std::string& name, const Json&) {
            for (const char* key : keys) {
                if (name == key) {
                    return true;
                }
            }
            // Enters the key itself, so the error points at the offending member rather than at
            // its object.
            Step step(*this, name);
            return fail("unknown key");
        });
    }

    bool node(const Json& json, Description& out, int depth, bool isRoot);
    const TypeInfo* nodeType(const Json& json, bool isRoot);
    // Reads every member; seen gets the bit of each key met.
    bool nodeMembers(const Json& json, const TypeInfo& info, Description& out, int depth,
                     uint64_t& seen);
    bool nodeMember(NodeKey key, const Json& json, Description& out, int depth);
    // The rules that tie members together (a Sprite's picture, a bar's image, a view's page).
    bool nodeAsAWhole(const Description& out, uint64_t seen);
    bool name(const Json& json, std::string& out);
    bool children(const Json& json, Description& out, int depth);
    bool fontSize(const Json& json, std::optional<float>& out);

    bool timeline(const Json& json, LayoutData& out);
    bool track(const Json& json, const LayoutData& data, LayoutData::Track& out);
    // The track's node path, each name found in the tree.
    bool trackNode(const Json& json, const LayoutData& data, LayoutData::Track& out);
    bool trackProperty(const Json& json, LayoutData::Track& out);
    bool keyframes(const Json& json, const LayoutData& data, LayoutData::Track& out);
    bool keyframe(const Json& json, const LayoutData& data, LayoutData::Property property,
                  LayoutData::Keyframe& out);
    // No two keyframes of a track on one frame; order holds (frame, index in the file).
    bool distinctFrames(std::vector<std::pair<int, size_t>>& order);
    bool keyframeValue(const Json& json, LayoutData::Property property, LayoutData::Keyframe& out);

    const Repeats& repeats_;
    std::string& error_;
    std::vector<std::string> where_;
};

// Members are looked up by name in a fixed order, whatever order the file uses. That is what lets
// a file put "timeline" before "root" and still have its tracks resolved against a finished node
// tree.
bool DocumentReader::document(const Json& json, LayoutData& out) {
    if (!objectOf(json, {"format", "version", "root", "timeline"},
                  "expected an object with \"format\", \"version\" and \"root\"")) {
        return false;
    }
    const Json* format = findMember(json, "format");
    if (!format) {
        return fail("missing \"format\": \"vantu-layout\"");
    }
    {
        // The inner block ends the Step before the next member is looked up; otherwise a missing
        // "version" would be reported under "/format".
        Step step(*this, "format");
        if (!format->is_string() || text(*format) != "vantu-layout") {
            return fail("expected \"vantu-layout\"");
        }
    }
    const Json* version = findMember(json, "version");
    if (!version) {
        return fail("missing \"version\": 1");
    }
    {
        Step step(*this, "version");
        if (!isInt(*version) || asInt(*version) != 1) {
            return fail("expected 1, the only version there is");
        }
    }
    const Json* root = findMember(json, "root");
    if (!root) {
        return fail("missing \"root\"");
    }
    {
        Step step(*this, "root");
        // The root counts as depth 1, so the limit is on levels of nodes with the root included.
        if (!node(*root, out.root, 1, true)) {
            return false;
        }
    }
    // Without a timeline the defaults stay: duration 0, 60 frames per second and no tracks.
    if (const Json* timelineMember = findMember(json, "timeline")) {
        Step step(*this, "timeline");
        return timeline(*timelineMember, out);
    }
    return true;
}

// Reads one node and, through its "children" member, everything below it. The depth is checked
// before any member is read, which bounds the recursion.
bool DocumentReader::node(const Json& json, Description& out, int depth, bool isRoot) {
    if (!json.is_object()) {
        return fail("expected a node (an object with a \"type\")");
    }
    if (depth > LayoutParser::kMaxNodeDepth) {
        return fail("nodes nest deeper than 64");
    }
    const TypeInfo* info = nodeType(json, isRoot);
    if (!info) {
        return false;
    }
    out.type = info->type;
    uint64_t seen = 0;
    // The check of the node as a whole must run last: it needs the bits of all keys met and the
    // children already read.
    return nodeMembers(json, *info, out, depth, seen) && nodeAsAWhole(out, seen);
}

// The type is read before the other members, which it allows or not.
const TypeInfo* DocumentReader::nodeType(const Json& json, bool isRoot) {
    // The type may stand anywhere in the node, so it is searched for rather than expected first. A
    // second "type" is not noticed here but when the members are walked.
    const Json* typeMember = findMember(json, "type");
    if (!typeMember) {
        fail("missing \"type\"");
        return nullptr;
    }
    Step step(*this, "type");
    if (!typeMember->is_string()) {
        fail("expected a string");
        return nullptr;
    }
    const TypeInfo* info = findType(text(*typeMember));
    if (!info) {
        fail("unknown type \"" + text(*typeMember) +
             "\" (Node, Sprite, Button, Text, TextBMFont, PageView, Panel or ProgressBar)");
        return nullptr;
    }
    // Only the root is restricted; nodes below it may be of any type in the table.
    if (isRoot && info->type != NodeType::NODE) {
        fail("the root must be a Node");
        return nullptr;
    }
    return info;
}

bool DocumentReader::nodeMembers(const Json& json, const TypeInfo& info, Description& out,
                                 int depth, uint64_t& seen) {
    // A key can be well known and still be wrong here: "text" on a Sprite is in the key table but
    // not in this mask, and gets the same error as a misspelt key.
    const uint64_t allowed = kCommonKeys | info.keys;
    return eachMember(json, [&](const std::string& member, const Json& value) {
        int key = findNodeKey(member);
        Step step(*this, member);
        // The negative test must come first, since shifting by -1 is undefined.
        if (key < 0 || !(allowed & bit(static_cast<NodeKey>(key)))) {
            return fail(std::string("unknown key for a ") + info.name);
        }
        seen |= bit(static_cast<NodeKey>(key));
        return nodeMember(static_cast<NodeKey>(key), value, out, depth);
    });
}

// Works from the bits of the keys met rather than from the values, so that a key given with an
// empty string still counts as given.
bool DocumentReader::nodeAsAWhole(const Description& out, uint64_t seen) {
    // A Sprite with neither key is accepted; only the two together are refused, with the error
    // placed on "frame".
    if (out.type == NodeType::SPRITE && (seen & bit(K_IMAGE)) && (seen & bit(K_FRAME))) {
        Step step(*this, "frame");
        return fail("a Sprite takes \"image\" or \"frame\", not both");
    }
    if (out.type == NodeType::PROGRESS_BAR && !(seen & bit(K_IMAGE))) {
        return fail("missing \"image\" (the picture of the full bar)");
    }
    // Only Panel children count as pages, other children are passed over. With two Panels the
    // pages are 0 and 1, so 2 fails. Page 0 is let through even when there are no pages, because
    // it is the default and the file may not have named it.
    if (out.type == NodeType::PAGE_VIEW) {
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

// Sends each key to the check for its value. The caller has already matched the key against the
// node's type, so no case asks about the type again.
bool DocumentReader::nodeMember(NodeKey key, const Json& json, Description& out, int depth) {
    switch (key) {
    case K_TYPE:
        return true; // read first, above
    case K_NAME:
        return name(json, out.name);
    case K_POSITION:
        // emplace() sets the optional before the value is checked. A set optional thus means the
        // key was in the file, and one left set by a bad value goes away with the rest of the
        // failed layout. The other optionals filled in place work the same way.
        return vec2(json, out.position.emplace());
    case K_ANCHOR:
        // Unlike the midpoint and the change rate of a bar, an anchor may lie outside 0 to 1.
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
    case K_CHILDREN:
        return children(json, out, depth);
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
        static constexpr std::pair<const char*, bool> kSources[] = {{"file", false},
                                                                    {"frame", true}};
        return word(json, kSources, out.imagesAreFrames, "expected \"file\" or \"frame\"");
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
    case K_FONT_SIZE:
        return fontSize(json, out.fontSize);
    case K_ALIGN: {
        static constexpr std::pair<const char*, LayoutData::Align> kSides[] = {
            {"left", LayoutData::Align::LEFT},
            {"center", LayoutData::Align::CENTER},
            {"right", LayoutData::Align::RIGHT},
        };
        return word(json, kSides, out.align, "expected \"left\", \"center\" or \"right\"");
    }
    case K_COLOUR_OPACITY:
        return byte(json, out.colourOpacity);
    case K_PAGE:
        return integer(json, out.page, 0, INT32_MAX, "expected an integer not below 0");
    case K_PERCENTAGE:
        return numberIn(json, out.percentage, 0, 100, "expected a number from 0 to 100");
    case K_MIDPOINT:
        return unitVec2(json, out.midpoint.emplace());
    case K_CHANGE_RATE:
        return unitVec2(json, out.changeRate.emplace());
    // K_COUNT is not a key and findNodeKey never returns it; the case is here so that the switch
    // names every enumerator.
    case K_COUNT:
        break;
    }
    return fail("unknown key");
}

// An empty name is allowed, but a track cannot reach such a node, because empty parts in a path
// are refused.
bool DocumentReader::name(const Json& json, std::string& out) {
    if (!string(json, out)) {
        return false;
    }
    if (out.find('/') != std::string::npos) {
        return fail("a name must not contain '/', which separates the levels of a path");
    }
    return true;
}

bool DocumentReader::children(const Json& json, Description& out, int depth) {
    if (!json.is_array()) {
        return fail("expected an array of nodes");
    }
    // Sized once before the loop, so the reference handed down to each child stays valid while its
    // whole subtree is read.
    out.children.resize(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
        Step step(*this, i);
        // Closes the recursion from node() through nodeMembers() and nodeMember(); the added level
        // is what node() checks against its limit.
        if (!node(json[i], out.children[i], depth + 1, false)) {
            return false;
        }
    }
    return true;
}

bool DocumentReader::fontSize(const Json& json, std::optional<float>& out) {
    float value = 0;
    if (!numberIn(json, value, 0, 10000, "expected a number above 0 (design points)")) {
        return false;
    }
    // numberIn includes its lower bound, so 0 has to be refused here. Testing the float also
    // catches a tiny positive number that narrowing turns into 0, such as 1e-50.
    if (value <= 0) {
        return fail("expected a number above 0 (design points)");
    }
    out = value;
    return true;
}

// The duration is required and read before the tracks, because each keyframe's frame is checked
// against it.
bool DocumentReader::timeline(const Json& json, LayoutData& out) {
    if (!objectOf(json, {"duration", "fps", "tracks"}, "expected an object with \"duration\"")) {
        return false;
    }
    const Json* duration = findMember(json, "duration");
    if (!duration) {
        return fail("missing \"duration\" (the last frame)");
    }
    {
        Step step(*this, "duration");
        if (!integer(*duration, out.duration, 0, 1000000,
                     "expected an integer from 0 to 1000000 (frames)")) {
            return false;
        }
    }
    if (const Json* fps = findMember(json, "fps")) {
        Step step(*this, "fps");
        if (!numberIn(*fps, out.fps, 1, 1000, "expected a number from 1 to 1000")) {
            return false;
        }
    }
    const Json* tracks = findMember(json, "tracks");
    if (!tracks) {
        return true;
    }
    Step step(*this, "tracks");
    if (!tracks->is_array()) {
        return fail("expected an array of tracks");
    }
    // The path text is enough to identify a node: empty parts are refused and a name always leads
    // to its first match, so one node has just one spelling.
    std::set<std::pair<std::string, int>> animated; // node path and property
    // Sized before the loop so that the reference to each entry stays valid. The same LayoutData
    // is also passed to track() as the source of the node tree and the duration, which are
    // complete by now.
    out.tracks.resize(tracks->size());
    for (size_t i = 0; i < tracks->size(); ++i) {
        Step index(*this, i);
        LayoutData::Track& entry = out.tracks[i];
        if (!track((*tracks)[i], out, entry)) {
            return false;
        }
        // Two tracks on one node are fine as long as their properties differ. The second of an
        // equal pair is the one reported, at its "property".
        if (!animated.emplace(entry.node, static_cast<int>(entry.property)).second) {
            Step property(*this, "property");
            return fail("a second track for this node and property");
        }
    }
    return true;
}

bool DocumentReader::track(const Json& json, const LayoutData& data, LayoutData::Track& out) {
    // The order of the chain matters: the property must be known before the keyframes, because it
    // decides what form their values take.
    return objectOf(json, {"node", "property", "keyframes"},
                    "expected a track (\"node\", \"property\", \"keyframes\")") &&
           trackNode(json, data, out) && trackProperty(json, out) && keyframes(json, data, out);
}

// Walks the path down from the root and keeps its names in out.path. For "menu/title" it looks for
// menu among the root's children, then for title among menu's, and stores both names. An empty
// string skips the loop and leaves the path empty, which means the root itself.
bool DocumentReader::trackNode(const Json& json, const LayoutData& data, LayoutData::Track& out) {
    const Json* path = findMember(json, "node");
    if (!path) {
        return fail("missing \"node\" (a path from the root, \"\" for the root)");
    }
    Step step(*this, "node");
    if (!string(*path, out.node)) {
        return false;
    }
    const Description* at = &data.root;
    size_t begin = 0;
    // The bound includes the size so that a trailing slash is caught. For "a/" the first pass
    // takes "a" and sets begin to 2, equal to the size; the second pass then finds an empty part
    // and fails. For "a" begin becomes 2, past the size of 1, and the loop ends.
    while (!out.node.empty() && begin <= out.node.size()) {
        // With no further slash find() gives npos, which the minimum turns into the end of the
        // text, so the last name needs no special case.
        size_t end = std::min(out.node.find('/', begin), out.node.size());
        std::string part = out.node.substr(begin, end - begin);
        if (part.empty()) {
            return fail("an empty name in the path \"" + out.node + "\"");
        }
        at = findChild(*at, part);
        if (!at) {
            return fail("no node \"" + out.node + "\" in this layout");
        }
        out.path.push_back(std::move(part));
        begin = end + 1;
    }
    return true;
}

bool DocumentReader::trackProperty(const Json& json, LayoutData::Track& out) {
    const Json* propertyMember = findMember(json, "property");
    if (!propertyMember) {
        return fail("missing \"property\"");
    }
    Step step(*this, "property");
    static constexpr std::pair<const char*, LayoutData::Property> kProperties[] = {
        {"position", LayoutData::Property::POSITION}, {"scale", LayoutData::Property::SCALE},
        {"rotation", LayoutData::Property::ROTATION}, {"opacity", LayoutData::Property::OPACITY},
        {"visible", LayoutData::Property::VISIBLE},   {"colour", LayoutData::Property::COLOUR},
    };
    return word(*propertyMember, kProperties, out.property,
                "unknown property (position, scale, rotation, opacity, visible or colour)");
}

// Keyframes may come in any order in the file. They are read in that order, so error paths carry
// the file's indices, and are sorted only after all checks have passed.
bool DocumentReader::keyframes(const Json& json, const LayoutData& data, LayoutData::Track& out) {
    const Json* list = findMember(json, "keyframes");
    if (!list) {
        return fail("missing \"keyframes\"");
    }
    Step step(*this, "keyframes");
    if (!list->is_array() || list->empty()) {
        return fail("expected an array of at least one keyframe");
    }
    std::vector<std::pair<int, size_t>> order; // frame, index in the file
    out.keyframes.resize(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        Step index(*this, i);
        if (!keyframe((*list)[i], data, out.property, out.keyframes[i])) {
            return false;
        }
        order.emplace_back(out.keyframes[i].frame, i);
    }
    if (!distinctFrames(order)) {
        return false;
    }
    // The frames are known to differ by now, so the result is strictly increasing: 30, 0, 10
    // becomes 0, 10, 30.
    std::stable_sort(out.keyframes.begin(), out.keyframes.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    return true;
}

bool DocumentReader::keyframe(const Json& json, const LayoutData& data,
                              LayoutData::Property property, LayoutData::Keyframe& out) {
    if (!objectOf(json, {"frame", "value", "ease"},
                  "expected a keyframe (\"frame\", \"value\", \"ease\")")) {
        return false;
    }
    const Json* frame = findMember(json, "frame");
    if (!frame) {
        return fail("missing \"frame\"");
    }
    {
        Step at(*this, "frame");
        // Both ends are valid, so with a duration of 0 the only possible frame is 0, and a track
        // can hold just one keyframe.
        if (!isInt(*frame) || asInt(*frame) < 0 || asInt(*frame) > data.duration) {
            return fail("expected an integer from 0 to the duration, " +
                        std::to_string(data.duration));
        }
        out.frame = asInt(*frame);
    }
    const Json* value = findMember(json, "value");
    if (!value) {
        return fail("missing \"value\"");
    }
    {
        Step at(*this, "value");
        if (!keyframeValue(*value, property, out)) {
            return false;
        }
    }
    // The ease is optional and stays linear when it is not given.
    if (const Json* ease = findMember(json, "ease")) {
        Step at(*this, "ease");
        static constexpr std::pair<const char*, LayoutData::Ease> kEases[] = {
            {"linear", LayoutData::Ease::LINEAR}, {"in", LayoutData::Ease::IN},
            {"out", LayoutData::Ease::OUT},       {"inOut", LayoutData::Ease::IN_OUT},
            {"step", LayoutData::Ease::STEP},
        };
        return word(*ease, kEases, out.ease,
                    "expected \"linear\", \"in\", \"out\", \"inOut\" or \"step\"");
    }
    return true;
}

bool DocumentReader::distinctFrames(std::vector<std::pair<int, size_t>>& order) {
    // Pairs sort by frame and then by file index, which makes equal frames neighbours. Frames 10,
    // 0, 10 become (0,1), (10,0), (10,2); the last two match and the error goes to index 2, the
    // later one in the file. With several clashes the lowest frame is reported, not the first in
    // the file.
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
    return true;
}

// Stores each kind of value in the same three floats, leaving unused ones at 0: an opacity of 128
// becomes 128, 0, 0 and a visible of true becomes 1, 0, 0. Bytes fit a float exactly, so nothing
// is lost.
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
    return fail("unknown property");
}

// The text as the reader walks it, leaving where it has got to in a place the builder can see:
// when the reader opens an array or an object, it has just read the bracket.
class TrackedText {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // All copies of the iterator write to the one place that read points to, so the position
    // survives however the JSON reader copies or moves its iterators. That place must outlive them
    // all.
    TrackedText(const char* at, const char** read) : at_(at), read_(read) {}

    reference operator*() const { return *at_; }
    // Moves first and records afterwards, so the recorded position is one past the last character
    // consumed. DocumentBuilder::open relies on this when it subtracts 1.
    TrackedText& operator++() {
        *read_ = ++at_;
        return *this;
    }
    // Goes through the prefix form so that this way of advancing is recorded too.
    TrackedText operator++(int) {
        TrackedText before = *this;
        ++*this;
        return before;
    }
    // Only the position counts; where it is recorded plays no part in reaching the end.
    bool operator==(const TrackedText& other) const { return at_ == other.at_; }

private:
    const char* at_;
    const char** read_;
};

// Builds the document from the reader's events. It stops past kMaxJsonDepth, noting the byte of
// the bracket too many. Of a key an object repeats it keeps the first member and notes the first
// repeat (Repeats), skipping the values of every repeat.
class DocumentBuilder {
public:
    // Takes the position by reference to the pointer, since it keeps changing while the text is
    // read; a copy would stay at the start.
    DocumentBuilder(std::string_view text, const char* const& read) : text_(text), read_(read) {}

    // The names and signatures of these event methods are fixed by the JSON library, which calls
    // them as it reads. Returning false from one stops the reading at once.
    bool null() { return value(nullptr); }
    bool boolean(bool on) { return value(on); }
    bool number_integer(Json::number_integer_t number) { return value(number); }
    bool number_unsigned(Json::number_unsigned_t number) { return value(number); }
    bool number_float(Json::number_float_t number, const std::string&) { return value(number); }
    // Strings are copied, not moved: the reader keeps its buffer for the next one.
    bool string(std::string& chars) { return value(chars); }
    bool binary(Json::binary_t&) { return false; } // only the binary formats have them
    // The element count is ignored because JSON text does not tell it in advance.
    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_array() { return close(); }

    bool key(std::string& name) {
        // Keys inside a skipped value belong to no object being built, and the top of open_ is
        // then some outer object, so they must not touch it.
        if (skipping_ > 0) {
            return true;
        }
        Open& top = open_.back();
        auto& members = top.value->get_ref<Json::object_t&>();
        if (hasMember(top, name)) {
            // try_emplace leaves an earlier note alone, so the first repeat wins. For a, b, a the
            // note says 2 members come before it, the count kept so far.
            repeats_.try_emplace(&members, Repeat{members.size(), name});
            skipNext_ = true;
            return true;
        }
        if (top.names) {
            top.names->insert(name);
        }
        // The member starts as null and its value is filled in through member_ by the next event.
        // The pointer needs to hold only until then, as no other member is added to this object in
        // between.
        members.emplace_back(name, nullptr);
        member_ = &members.back().second;
        return true;
    }

    // Called by the library on a syntax error. The description comes from JsonText and is stored
    // in the same form as the builder's own error, so the caller treats both alike.
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const Json::exception& error) {
        JsonText::SyntaxError fault = JsonText::describe(text_, position, lastToken, error.what());
        return fail(fault.byte, fault.what);
    }

    Json& root() { return root_; }
    Repeats& repeats() { return repeats_; }
    // Set when the builder stopped the reader (too deep) or the reader failed: the byte at
    // fault and what is wrong there.
    size_t errorByte() const { return errorByte_; }
    const std::string& error() const { return error_; }

private:
    // An object with more members than this keeps their names in a set, so that a huge one
    // is not searched member by member for every key.
    static constexpr size_t kSearchedMembers = 16;
    static constexpr size_t kObjectRoom = 8;
    static constexpr size_t kArrayRoom = 3;

    // A container whose closing bracket has not come yet. The pointer goes into the tree and stays
    // valid because only the innermost open container grows; an outer one gets its next element
    // after the inner one has closed.
    struct Open {
        Json* value;
        std::unique_ptr<std::unordered_set<std::string>> names;
    };

    static bool hasMember(Open& top, const std::string& name) {
        const auto& members = top.value->get_ref<const Json::object_t&>();
        // The set is made once, when a key arrives and 17 members are already there, and takes in
        // all their names. From then on key() adds each new name, so the set and the list must be
        // kept in step.
        if (!top.names && members.size() > kSearchedMembers) {
            top.names = std::make_unique<std::unordered_set<std::string>>();
            for (const auto& member : members) {
                top.names->insert(member.first);
            }
        }
        if (top.names) {
            return top.names->count(name) > 0;
        }
        return std::any_of(members.begin(), members.end(),
                           [&](const auto& member) { return member.first == name; });
    }

    // Where the next value goes, or null when it is skipped.
    Json* slot() {
        if (skipping_ > 0) {
            return nullptr;
        }
        // The flag covers exactly one value, so it is cleared as soon as it is used. A scalar is
        // then simply dropped, while an array or object makes open() start counting skipped
        // levels.
        if (skipNext_) {
            skipNext_ = false;
            return nullptr;
        }
        // With nothing open the value is the document itself, which may also be a scalar;
        // DocumentReader refuses that later.
        if (open_.empty()) {
            return &root_;
        }
        Json& top = *open_.back().value;
        if (top.is_array()) {
            return &top.get_ref<Json::array_t&>().emplace_back();
        }
        return member_;
    }

    template <class T> bool value(T&& scalar) {
        // A null slot means the value belongs to a repeated key, and it is read and forgotten.
        if (Json* at = slot()) {
            *at = std::forward<T>(scalar);
        }
        return true;
    }

    bool open(Json::value_t type) {
        // Depth is counted inside skipped values as well, so a repeated key does not get round the
        // limit.
        if (++depth_ > LayoutParser::kMaxJsonDepth) {
            // The reader has just consumed the bracket, so its position is one past it: with the
            // bracket at byte 40 the read position is 41, and 41 - 1 gives the byte to report.
            const size_t bracket = static_cast<size_t>(read_ - text_.data()) - 1;
            return fail(bracket, "arrays and objects nest deeper than " +
                                     std::to_string(LayoutParser::kMaxJsonDepth));
        }
        // Only the level count changes here, since nothing inside a skipped value is built. For a
        // skipped [{}] it goes 1, 2, 1, 0, and building resumes after the last bracket.
        if (skipping_ > 0) {
            ++skipping_;
            return true;
        }
        Json* at = slot();
        if (!at) {
            skipping_ = 1;
            return true;
        }
        *at = Json(type);
        // Most objects of a layout are nodes or keyframes of a few members, most arrays pairs
        // and colours: room for those at once saves growing them member by member.
        if (type == Json::value_t::object) {
            at->get_ref<Json::object_t&>().reserve(kObjectRoom);
        } else {
            at->get_ref<Json::array_t&>().reserve(kArrayRoom);
        }
        // Pushed after the container has its place in the tree, so later values go into it. No
        // name set is made yet; hasMember does that if the object grows large.
        open_.push_back({at, nullptr});
        return true;
    }

    bool fail(size_t byte, const std::string& what) {
        errorByte_ = byte;
        error_ = "byte " + std::to_string(byte) + ": " + what;
        return false;
    }

    bool close() {
        --depth_;
        // Mirrors open(): a level that was only counted is counted down, while a built one leaves
        // the stack. Popping during a skip would close an outer container too early.
        if (skipping_ > 0) {
            --skipping_;
        } else {
            open_.pop_back();
        }
        return true;
    }

    std::string_view text_;
    const char* const& read_; // how far the reader has read
    Json root_;
    std::vector<Open> open_;
    Json* member_ = nullptr; // the member whose value comes next, in an object
    int depth_ = 0;
    int skipping_ = 0;      // levels open inside a skipped value
    bool skipNext_ = false; // the next value is a repeat's: skip it
    Repeats repeats_;
    size_t errorByte_ = 0;
    std::string error_;
};

} // namespace

// Returns the checked layout, or null with the error set; on success the error string is left as
// it was. The size, the byte-order mark and NUL bytes are dealt with here, as the JSON reader does
// not treat them as the format wants.
std::shared_ptr<const LayoutData> LayoutParser::parse(std::string_view text,
                                                      const std::string& file, std::string& error) {
    if (text.size() > kMaxTextSize) {
        error = "byte " + std::to_string(kMaxTextSize) + ": larger than 16 MiB";
        return nullptr;
    }
    // The reader skips a byte-order mark; the format has none (UTF-8 JSON and nothing else).
    if (text.starts_with("\xEF\xBB\xBF")) {
        error = "byte 0: Invalid value.";
        return nullptr;
    }
    // The reader takes a NUL byte for the end of the text: it reads up to the first one, and
    // whichever comes first, a fault it finds or the NUL byte, is the error.
    const size_t nul = text.find('\0');
    // When there is no NUL byte, nul is npos and substr gives the whole text. Offsets into this
    // view equal offsets into the full text, so error bytes need no adjusting.
    const std::string_view before = text.substr(0, nul);
    const char* read = before.data();
    DocumentBuilder builder(before, read);
    // The first flag, true, makes the reader demand that nothing follows the document; the second,
    // false, makes comments a syntax error.
    const bool parsed = Json::sax_parse(TrackedText(before.data(), &read),
                                        TrackedText(before.data() + before.size(), &read), &builder,
                                        Json::input_format_t::json, true, false);
    // With a NUL at byte 10, a fault at byte 5 is reported as it is, but a fault at 10 or later
    // only comes from the text being cut there, so the NUL is named. It is also named when the
    // part before it was a complete document.
    if (nul != std::string_view::npos && (parsed || builder.errorByte() >= nul)) {
        error = "byte " + std::to_string(nul) + ": a NUL byte";
        return nullptr;
    }
    if (!parsed) {
        error = builder.error();
        return nullptr;
    }
    auto data = std::make_shared<LayoutData>();
    data->file = file;
    // The reader gets the repeats from the builder, whose tree it walks in place, so the builder
    // must stay alive until document() has returned.
    DocumentReader reader(builder.repeats(), error);
    if (!reader.document(builder.root(), *data)) {
        return nullptr;
    }
    return data;
}

} // namespace engine
