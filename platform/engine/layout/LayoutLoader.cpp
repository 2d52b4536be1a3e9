/*
 * Resolves a layout name to its full path, has the text parsed once, and builds nodes or timelines
 * from the result. Parsed files sit in a process-wide cache as shared constant data, so a timeline
 * keeps its data even after the cache is cleared. Building walks the descriptions from the root
 * down: each node is made by type, given the common properties, and then given its children. Text
 * from memory takes the same path without the cache. The code relies on checks the parser has
 * already made, such as the root being a plain Node.
 */
#include "engine/layout/LayoutLoader.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutParser.h"
#include "engine/layout/LayoutRoot.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

#include <unordered_map>

namespace engine {

namespace {

using Description = LayoutData::NodeDescription;
using NodeType = LayoutData::NodeType;

// Made on first use and keyed by full path. Its entries are shared pointers, so clearing the map
// frees only data that nobody else holds.
std::unordered_map<std::string, std::shared_ptr<const LayoutData>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const LayoutData>> parsed;
    return parsed;
}

Node* makeSprite(const Description& d) {
    // The picture file is tried before the sprite frame, though the parser refuses a Sprite that
    // has both. With neither, the sprite is empty.
    if (!d.image.empty()) {
        return Sprite::create(d.image);
    }
    if (!d.frame.empty()) {
        return Sprite::createWithSpriteFrameName(d.frame);
    }
    return Sprite::create();
}

Node* makeButton(const Description& d) {
    ui::Button* button = ui::Button::create();
    // One setting covers the three pictures: either all are sprite frames or all are files.
    const auto source = d.imagesAreFrames ? ui::TextureResType::PLIST : ui::TextureResType::LOCAL;
    if (!d.normal.empty()) {
        button->loadTextureNormal(d.normal, source);
    }
    if (!d.pressed.empty()) {
        button->loadTexturePressed(d.pressed, source);
    }
    if (!d.disabled.empty()) {
        button->loadTextureDisabled(d.disabled, source);
    }
    if (!d.titleFont.empty()) {
        button->setTitleFontName(d.titleFont);
    }
    if (!d.title.empty()) {
        button->setTitleText(d.title);
    }
    button->setEnabled(d.enabled);
    return button;
}

Node* makeText(const Description& d) {
    ui::Text* text = ui::Text::create();
    if (!d.font.empty()) {
        text->setFontName(d.font);
    }
    // An unset size leaves the widget's own default in place.
    if (d.fontSize) {
        text->setFontSize(*d.fontSize);
    }
    text->setTextHorizontalAlignment(d.align == LayoutData::Align::CENTER  ? TextHAlignment::CENTER
                                     : d.align == LayoutData::Align::RIGHT ? TextHAlignment::RIGHT
                                                                           : TextHAlignment::LEFT);
    text->setString(d.text);
    return text;
}

Node* makeTextBMFont(const Description& d) {
    ui::TextBMFont* text = ui::TextBMFont::create();
    if (!d.font.empty()) {
        text->setFntFile(d.font);
    }
    text->setString(d.text);
    return text;
}

Node* makePanel(const Description& d) {
    ui::Panel* panel = ui::Panel::create();
    if (!d.image.empty()) {
        panel->setBackGroundImage(d.image);
    }
    // A Panel's colour is its background fill, so it is used here and applyCommon() skips it.
    if (d.colour) {
        panel->setBackGroundColor(*d.colour);
    }
    panel->setBackGroundColorOpacity(d.colourOpacity);
    return panel;
}

Node* makeProgressBar(const Description& d) {
    // The parser insists on an image for this type, so the name was given in the file. An unset
    // midpoint or change rate gets a fixed value here: (0, 0) and (1, 0).
    ProgressBar* bar = ProgressBar::create(Sprite::create(d.image));
    bar->setMidpoint(d.midpoint.value_or(Vec2(0, 0)));
    bar->setBarChangeRate(d.changeRate.value_or(Vec2(1, 0)));
    bar->setPercentage(d.percentage);
    return bar;
}

// The node of the description's type, with the type's own content; common properties follow.
Node* makeNode(const Description& d) {
    switch (d.type) {
    case NodeType::NODE:
        return Node::create();
    case NodeType::SPRITE:
        return makeSprite(d);
    case NodeType::BUTTON:
        return makeButton(d);
    case NodeType::TEXT:
        return makeText(d);
    case NodeType::TEXT_BMFONT:
        return makeTextBMFont(d);
    case NodeType::PAGE_VIEW:
        return ui::PageView::create();
    case NodeType::PANEL:
        return makePanel(d);
    case NodeType::PROGRESS_BAR:
        return makeProgressBar(d);
    }
    // Reached only for a value outside the enum, since each listed type returns above.
    return Node::create();
}

// Sets what any type may carry. Unset optionals are skipped so the node keeps its own defaults,
// but the name and z order are always set, to an empty name and 0 when the file gives none.
void applyCommon(Node* node, const Description& d) {
    node->setName(d.name);
    if (d.tag) {
        node->setTag(*d.tag);
    }
    node->setLocalZOrder(d.z);
    if (d.size) {
        node->setContentSize(*d.size);
    }
    if (d.anchor) {
        node->setAnchorPoint(*d.anchor);
    }
    if (d.position) {
        node->setPosition(*d.position);
    }
    if (d.scale) {
        node->setScale(d.scale->x, d.scale->y);
    }
    if (d.rotation) {
        node->setRotation(*d.rotation);
    }
    if (d.opacity) {
        node->setOpacity(*d.opacity);
    }
    if (d.colour && d.type != NodeType::PANEL) {
        node->setColor(*d.colour);
    }
    if (d.visible) {
        node->setVisible(*d.visible);
    }
}

// Makes the node, sets its properties, then recurses into its children in file order. The root
// becomes a LayoutRoot marked with the file, whatever type it is described as; the parser allows
// just a Node there. The parser's depth limit also bounds this recursion.
Node* buildTree(const Description& d, const std::string& file, bool isRoot) {
    Node* node = isRoot ? LayoutRoot::create(file) : makeNode(d);
    applyCommon(node, d);
    // A page view takes its Panel children as pages, sized to the view set above.
    for (const Description& child : d.children) {
        node->addChild(buildTree(child, file, false));
    }
    // Done after the children are added, because the pages do not exist before that.
    if (d.type == NodeType::PAGE_VIEW) {
        static_cast<ui::PageView*>(node)->setCurrentPageIndex(d.page);
    }
    return node;
}

} // namespace

std::shared_ptr<const LayoutData> LayoutLoader::load(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    // The full path is the cache key and also the mark on the roots, so two names that lead to the
    // same file share one entry and their timelines find each other's nodes.
    std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        ENGINE_ERROR("layout \"%s\": no such file in the search paths", file.c_str());
        return nullptr;
    }
    if (auto it = cache().find(path); it != cache().end()) {
        return it->second;
    }
    // The flag tells a failed read from an empty file; empty text goes on to the parser, which
    // rejects it as a syntax error.
    bool ok = false;
    std::string text = files->getStringFromFile(path, &ok);
    if (!ok) {
        ENGINE_ERROR("layout \"%s\": cannot read %s", file.c_str(), path.c_str());
        return nullptr;
    }
    std::string error;
    std::shared_ptr<const LayoutData> data = LayoutParser::parse(text, path, error);
    if (!data) {
        ENGINE_ERROR("layout \"%s\": %s", file.c_str(), error.c_str());
        return nullptr;
    }
    // Stored only after a successful parse. A failed load leaves no entry, so the next call tries
    // the file again and logs again.
    cache().emplace(path, data);
    return data;
}

// The name takes the place of the full path as the data's identity. A tree and a timeline made
// from text match only if both were given the same name.
std::shared_ptr<const LayoutData> LayoutLoader::parseText(const std::string& text,
                                                          const std::string& name) {
    std::string error;
    std::shared_ptr<const LayoutData> data = LayoutParser::parse(text, name, error);
    if (!data) {
        ENGINE_ERROR("layout \"%s\": %s", name.c_str(), error.c_str());
    }
    return data;
}

Node* LayoutLoader::build(const LayoutData& data) {
    return buildTree(data.root, data.file, true);
}

Node* LayoutLoader::createNode(const std::string& file) {
    std::shared_ptr<const LayoutData> data = load(file);
    // The local pointer keeps the description alive while the tree is built from it.
    return data ? build(*data) : nullptr;
}

Node* LayoutLoader::createNodeFromText(const std::string& text, const std::string& name) {
    std::shared_ptr<const LayoutData> data = parseText(text, name);
    return data ? build(*data) : nullptr;
}

ActionTimeline* LayoutLoader::createTimeline(const std::string& file) {
    std::shared_ptr<const LayoutData> data = load(file);
    // The timeline shares the data instead of copying it; its frame, range and bindings are its
    // own.
    return data ? ActionTimeline::create(std::move(data)) : nullptr;
}

ActionTimeline* LayoutLoader::createTimelineFromText(const std::string& text,
                                                     const std::string& name) {
    std::shared_ptr<const LayoutData> data = parseText(text, name);
    return data ? ActionTimeline::create(std::move(data)) : nullptr;
}

void LayoutLoader::purgeCache() {
    // Running timelines are unaffected. Trees and timelines made later come from freshly read
    // data, yet still match older ones by path.
    cache().clear();
}

size_t LayoutLoader::cachedFileCount() {
    return cache().size();
}

} // namespace engine
