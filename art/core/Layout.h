// Builders for layout files (.csb, the engine's JSON layout format described in
// docs/formats.md): a tree of nodes and one timeline. Layout::toJson checks what the engine's
// loader would refuse (tracks naming nodes that do not exist, keyframes past the duration) so a
// mistake stops the art build instead of reaching the game.
#pragma once

#include "core/Json.h"

#include <string>
#include <vector>

namespace art {

class LayoutNode {
public:
    LayoutNode(const std::string& type, const std::string& name);

    LayoutNode& pos(double x, double y) { return set("position", numberPair(x, y)); }
    LayoutNode& anchor(double x, double y) { return set("anchor", numberPair(x, y)); }
    LayoutNode& size(double width, double height) { return set("size", numberPair(width, height)); }
    LayoutNode& scale(double s) { return set("scale", s); }
    LayoutNode& scale(double sx, double sy) { return set("scale", numberPair(sx, sy)); }
    LayoutNode& rotation(double degrees) { return set("rotation", degrees); }
    LayoutNode& opacity(int value) { return set("opacity", value); }
    LayoutNode& colour(int r, int g, int b) { return set("colour", rgb(r, g, b)); }
    LayoutNode& visible(bool on) { return set("visible", on); }
    LayoutNode& z(int order) { return set("z", order); }
    LayoutNode& tag(int value) { return set("tag", value); }
    // Any other key of the node's type (image, text, font, page, ...).
    LayoutNode& set(const std::string& key, Json value);
    LayoutNode& add(LayoutNode child);

    const std::string& name() const { return name_; }
    const std::string& type() const { return type_; }
    const std::vector<LayoutNode>& children() const { return children_; }
    std::vector<LayoutNode>& children() { return children_; }
    // The first child of that name, or null.
    LayoutNode* child(const std::string& name);
    Json toJson() const;

private:
    std::string type_;
    std::string name_;
    Json props_ = Json::object();
    std::vector<LayoutNode> children_;
};

// Factories for each node type of the format.
LayoutNode node(const std::string& name);
LayoutNode sprite(const std::string& name, const std::string& image);
LayoutNode frameSprite(const std::string& name, const std::string& frame);
LayoutNode button(const std::string& name, const std::string& normal,
                  const std::string& pressed = "", const std::string& disabled = "");
// Text at a chosen size (fontSize 0: the size the font was baked at).
LayoutNode text(const std::string& name, const std::string& text, const std::string& font,
                double fontSize = 0);
// Bitmap-font label at the font's own size (the game's TextBMFont).
LayoutNode label(const std::string& name, const std::string& text, const std::string& font);
LayoutNode panel(const std::string& name, double width, double height);
LayoutNode pageView(const std::string& name, double width, double height);
LayoutNode progressBar(const std::string& name, const std::string& image);

struct Key {
    int frame;
    Json value;
    std::string ease = "linear";
};

class Layout {
public:
    // The root is a Node named rootName; duration is the timeline's last frame.
    explicit Layout(const std::string& rootName = "root", int duration = 0);

    LayoutNode& root() { return root_; }
    int duration() const { return duration_; }
    void setDuration(int frames) { duration_ = frames; }
    // One track: node path from the root ("panel/ok_button"; "" is the root), property
    // (position, scale, rotation, opacity, visible, colour) and its keyframes.
    Layout& track(const std::string& path, const std::string& property, std::vector<Key> keys);

    // The file's text; throws std::runtime_error naming the fault when the layout is invalid.
    std::string toJson(const std::string& fileName) const;

private:
    struct Track {
        std::string path, property;
        std::vector<Key> keys;
    };
    LayoutNode root_;
    int duration_;
    std::vector<Track> tracks_;
};

} // namespace art
