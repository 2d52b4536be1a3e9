/*
 * Builds a tree of nodes and one timeline in memory, then turns both into the text of a layout
 * file. Factory functions return nodes by value, which callers extend through chained setters and
 * hang under the layout's root. Tracks are stored as given: toJson alone checks them, against the
 * tree and duration as they stand at that moment, so nodes, tracks and duration may be set in any
 * order before it. The first fault throws and no text is returned.
 */
#include "core/Layout.h"

#include <set>
#include <stdexcept>

namespace art {

// A slash separates the names in a track's path, so findPath could not match a node whose own name
// held one. An empty name is accepted, and toJson then leaves the key out.
LayoutNode::LayoutNode(const std::string& type, const std::string& name)
    : type_(type), name_(name) {
    if (name.find('/') != std::string::npos)
        throw std::invalid_argument("layout node name with '/': " + name);
}

// Refuses the three keys that toJson writes from the node's own fields, since a property of the
// same name would clash with them. Setting a key again replaces its value but keeps its first
// place in the output.
LayoutNode& LayoutNode::set(const std::string& key, Json value) {
    if (key == "type" || key == "name" || key == "children")
        throw std::invalid_argument("LayoutNode::set cannot set " + key);
    props_[key] = std::move(value);
    return *this;
}

// The child is taken by value, so later changes to the caller's own copy do not reach the tree.
// Adding may move the stored children, which invalidates pointers obtained earlier from child() on
// this node.
LayoutNode& LayoutNode::add(LayoutNode child) {
    children_.push_back(std::move(child));
    return *this;
}

LayoutNode* LayoutNode::child(const std::string& name) {
    for (auto& c : children_)
        if (c.name_ == name)
            return &c;
    return nullptr;
}

// Recursive: type, name, properties in the order they were first set, then the children in the
// order they were added.
Json LayoutNode::toJson() const {
    Json j = Json::object();
    j["type"] = type_;
    if (!name_.empty())
        j["name"] = name_;
    for (const auto& [key, value] : props_.items())
        j[key] = value;
    if (!children_.empty()) {
        Json list = Json::array();
        for (const auto& c : children_)
            list.push_back(c.toJson());
        j["children"] = std::move(list);
    }
    return j;
}

LayoutNode node(const std::string& name) {
    return LayoutNode("Node", name);
}

LayoutNode sprite(const std::string& name, const std::string& image) {
    return LayoutNode("Sprite", name).set("image", image);
}

LayoutNode frameSprite(const std::string& name, const std::string& frame) {
    return LayoutNode("Sprite", name).set("frame", frame);
}

LayoutNode button(const std::string& name, const std::string& normal, const std::string& pressed,
                  const std::string& disabled) {
    LayoutNode b("Button", name);
    b.set("normal", normal);
    if (!pressed.empty())
        b.set("pressed", pressed);
    if (!disabled.empty())
        b.set("disabled", disabled);
    return b;
}

// A fontSize of 0 or less leaves the key out instead of writing a zero.
LayoutNode text(const std::string& name, const std::string& value, const std::string& font,
                double fontSize) {
    LayoutNode t("Text", name);
    t.set("text", value).set("font", font);
    if (fontSize > 0)
        t.set("fontSize", fontSize);
    return t;
}

LayoutNode label(const std::string& name, const std::string& value, const std::string& font) {
    return LayoutNode("TextBMFont", name).set("text", value).set("font", font);
}

LayoutNode panel(const std::string& name, double width, double height) {
    return LayoutNode("Panel", name).size(width, height);
}

LayoutNode pageView(const std::string& name, double width, double height) {
    return LayoutNode("PageView", name).size(width, height);
}

LayoutNode progressBar(const std::string& name, const std::string& image) {
    return LayoutNode("ProgressBar", name).set("image", image);
}

Layout::Layout(const std::string& rootName, int duration)
    : root_("Node", rootName), duration_(duration) {}

Layout& Layout::track(const std::string& path, const std::string& property, std::vector<Key> keys) {
    tracks_.push_back({path, property, std::move(keys)});
    return *this;
}

namespace {

// Resolves one name per turn, going down a level each time. "panel/ok_button" gives "panel", then
// start = 6 and "ok_button", where no further slash ends the loop. An empty path never enters the
// loop and yields the root. Among siblings of the same name the first one wins.
const LayoutNode* findPath(const LayoutNode& root, const std::string& path) {
    const LayoutNode* at = &root;
    size_t start = 0;
    while (start < path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const LayoutNode* next = nullptr;
        for (const auto& c : at->children())
            if (c.name() == part) {
                next = &c;
                break;
            }
        if (!next)
            return nullptr;
        at = next;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return at;
}

} // namespace

std::string Layout::toJson(const std::string& fileName) const {
    // Throws every time, so the code after each check runs only for input that passed it.
    auto fail = [&](const std::string& what) {
        throw std::runtime_error("layout " + fileName + ": " + what);
    };
    static const std::set<std::string> properties = {"position", "scale",   "rotation",
                                                     "opacity",  "visible", "colour"};
    std::set<std::pair<std::string, std::string>> seen;
    Json tracks = Json::array();
    for (const auto& t : tracks_) {
        if (!findPath(root_, t.path))
            fail("track names no node \"" + t.path + "\"");
        if (!properties.count(t.property))
            fail("track property \"" + t.property + "\"");
        if (!seen.insert({t.path, t.property}).second)
            fail("two tracks for " + t.path + " " + t.property);
        if (t.keys.empty())
            fail("track " + t.path + " " + t.property + " has no keyframes");
        std::set<int> frames;
        Json keys = Json::array();
        for (const auto& k : t.keys) {
            // Both ends are allowed: with a duration of 0, frame 0 is the one valid keyframe.
            if (k.frame < 0 || k.frame > duration_)
                fail("keyframe " + std::to_string(k.frame) + " of " + t.path + " " + t.property +
                     " lies outside 0.." + std::to_string(duration_));
            if (!frames.insert(k.frame).second)
                fail("two keyframes on frame " + std::to_string(k.frame) + " of " + t.path);
            Json key = Json::object();
            key["frame"] = k.frame;
            key["value"] = k.value;
            // Linear is the default of Key and is left implicit in the file.
            if (k.ease != "linear")
                key["ease"] = k.ease;
            keys.push_back(std::move(key));
        }
        Json track = Json::object();
        track["node"] = t.path;
        track["property"] = t.property;
        track["keyframes"] = std::move(keys);
        tracks.push_back(std::move(track));
    }
    Json doc = Json::object();
    doc["format"] = "vantu-layout";
    doc["version"] = 1;
    doc["root"] = root_.toJson();
    Json timeline = Json::object();
    timeline["duration"] = duration_;
    timeline["fps"] = 60;
    timeline["tracks"] = std::move(tracks);
    doc["timeline"] = std::move(timeline);
    // jsonText also turns whole doubles into integers, so a position of 2.0 is written as 2. A
    // number that is not finite throws std::logic_error there, not the runtime_error of fail.
    return jsonText(doc);
}

} // namespace art
