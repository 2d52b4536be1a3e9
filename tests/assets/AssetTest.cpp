/*
 * Prepares the engine for one test case and gives the asset tests their shared lookups and log
 * queries. SetUp empties the caches, installs a log sink that appends to lines_, then points the
 * file search at the resources folder, so loads made by the test body leave their messages in
 * lines_. A caller takes a position with logMark before a load and hands it to errorsSince or
 * linesSince afterwards to get what was logged from there on. The path, name and glyph helpers are
 * static and use no fixture state, so test names can be built outside a running case.
 */
#include "AssetTest.h"

#include "engine/assets/BitmapFont.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/fx/ParticleCache.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

using namespace engine;

std::string AssetTest::resourcesRoot() {
    const char* root = std::getenv("VV_ASSETS_ROOT");
    // A variable that is set but empty counts as unset, so the build's folder is used.
    if (root && *root) {
        return root;
    }
    return std::string(VV_BINARY_DIR) + "/Resources";
}

std::string AssetTest::paramName(const std::string& text) {
    std::string name;
    for (char ch : text) {
        // The cast matters for UTF-8: isalnum is undefined for the negative values a signed char
        // can hold. Replacement is by byte, and "a b" and "a.b" both become "a_b"; gtest wants
        // unique names, so the parameters of a suite must differ in more than punctuation.
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return name;
}

std::string AssetTest::pathText(const std::vector<std::string>& path) {
    std::string text;
    for (const std::string& name : path) {
        text += (text.empty() ? "" : "/") + name;
    }
    return text;
}

// An empty path gives root itself. broke is written only on failure, so a caller can tell a
// missing node from a node of the wrong type by whether it is still empty.
Node* AssetTest::find(Node* root, const std::vector<std::string>& path, std::string& broke) {
    Node* node = root;
    std::vector<std::string> walked;
    for (const std::string& name : path) {
        Node* child = node->getChildByName(name);
        if (!child) {
            broke = "no child \"" + name + "\" under " +
                    (walked.empty() ? "the root" : "\"" + pathText(walked) + "\"");
            return nullptr;
        }
        walked.push_back(name);
        node = child;
    }
    return node;
}

void AssetTest::walk(Node* node, const std::function<void(Node*)>& visit) {
    visit(node);
    for (Node* child : node->getChildren()) {
        walk(child, visit);
    }
}

std::string AssetTest::missingGlyphs(const BitmapFont& font, const std::string& text) {
    std::string missing;
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length and its low bits start the code point; the loop
        // below adds six bits per following byte. For the bytes C5 91, length is 2, C5 & 1F is 5,
        // and (5 << 6) | 11 gives 0x151.
        size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        uint32_t code = length == 1   ? byte
                        : length == 2 ? byte & 0x1Fu
                        : length == 3 ? byte & 0x0Fu
                                      : byte & 0x07u;
        // The second bound keeps a sequence cut off by the end of the text from being read past
        // it.
        for (size_t k = 1; k < length && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        }
        std::string written = text.substr(i, length);
        i += length;
        if (code == '\n' || code == '\r') {
            continue;
        }
        // Searching with the quotes included lists a character once, however often the text
        // repeats it.
        if (!font.getGlyph(code) && missing.find("'" + written + "'") == std::string::npos) {
            missing += (missing.empty() ? "'" : " '") + written + "'";
        }
    }
    return missing;
}

void AssetTest::SetUp() {
    HeadlessTest::SetUp();
    // Each case reports its own failures: the caches forget what earlier cases loaded and logged.
    LayoutLoader::purgeCache();
    BitmapFont::purgeCache();
    ParticleCache::getInstance()->clear();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    Log::setSink([this](LogLevel level, const std::string& tag, const std::string& text) {
        lines_.push_back({level, tag + ": " + text});
    });

    std::string root = resourcesRoot();
    // A fatal failure here leaves SetUp at once, and gtest then skips the test body, so one
    // message replaces a failure for each asset.
    ASSERT_TRUE(std::filesystem::is_directory(root))
        << "no Resources folder at " << root
        << " (build the 'resources' target, or set VV_ASSETS_ROOT to a Resources folder)";
    FileUtils::getInstance()->setSearchPaths({root});
    FileUtils::getInstance()->setSearchResolutionsOrder(AssetCatalogue::searchOrder());
}

void AssetTest::TearDown() {
    LayoutLoader::purgeCache();
    BitmapFont::purgeCache();
    ParticleCache::getInstance()->clear();
    HeadlessTest::TearDown();
}

Scene* AssetTest::runningScene() {
    // Later calls return the same scene without stepping another frame.
    if (!scene_) {
        scene_ = Scene::create();
        director()->runWithScene(scene_);
        stepFrames(1);
    }
    return scene_;
}

// A sheet that fails does not stop the others. An empty result means they all loaded; otherwise
// each entry starts on a new line, ready to append to a message.
std::string AssetTest::addSheets(AssetCatalogue::SheetsLoaded when) {
    std::string failed;
    for (const std::string& sheet : AssetCatalogue::sheetsLoaded(when)) {
        size_t mark = logMark();
        if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) {
            failed += "\n  " + sheet + " did not load:" + errorsSince(mark);
        }
    }
    return failed;
}

std::string AssetTest::errorsSince(size_t mark) const {
    std::string text;
    for (size_t i = mark; i < lines_.size(); ++i) {
        if (lines_[i].level == LogLevel::ERROR) {
            text += "\n    " + lines_[i].text;
        }
    }
    return text;
}

std::string AssetTest::linesSince(size_t mark) const {
    std::string text;
    for (size_t i = mark; i < lines_.size(); ++i) {
        // The comparison relies on LogLevel rising with severity: warnings are included here,
        // unlike in errorsSince.
        if (lines_[i].level >= LogLevel::WARN) {
            text += "\n    " + lines_[i].text;
        }
    }
    return text;
}
