// The fixture of the asset tests: the headless engine searching the game's Resources (the build's,
// or the folder named by VV_ASSETS_ROOT) with the game's resolution order, every asset cache
// emptied, and the engine's error lines captured so a failure can say what the loaders said.
#pragma once

#include "AssetCatalogue.h"
#include "support/HeadlessTest.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class BitmapFont;
class Node;
class Scene;
} // namespace engine

class AssetTest : public HeadlessTest {
public:
    // VV_ASSETS_ROOT when set, else the build's Resources folder.
    static std::string resourcesRoot();
    // "obstacle 1.png" -> "obstacle_1_png": a test parameter's name.
    static std::string paramName(const std::string& text);
    // "a/b/c" for messages.
    static std::string pathText(const std::vector<std::string>& path);
    // Follows the path from root with getChildByName; null, with where the path broke, when a
    // name is missing.
    static engine::Node* find(engine::Node* root, const std::vector<std::string>& path,
                              std::string& broke);
    // The node and every node under it, parents first.
    static void walk(engine::Node* node, const std::function<void(engine::Node*)>& visit);
    // The distinct layouts of a table of entries with a .layout, in the table's order: the tests
    // of a layout's entries share one load of it.
    template <typename Entry>
    static std::vector<std::string> layoutsIn(const std::vector<Entry>& table) {
        std::vector<std::string> layouts;
        for (const Entry& entry : table) {
            if (std::find(layouts.begin(), layouts.end(), entry.layout) == layouts.end()) {
                layouts.push_back(entry.layout);
            }
        }
        return layouts;
    }
    // "level completed.csb" -> "level_completed": a layout's test parameter name.
    static std::string layoutParamName(const ::testing::TestParamInfo<std::string>& param) {
        return paramName(param.param.substr(0, param.param.find('.')));
    }
    // The characters of text (UTF-8) the font has no glyph for, as they are written; line breaks
    // need none.
    static std::string missingGlyphs(const engine::BitmapFont& font, const std::string& text);

protected:
    void SetUp() override;
    void TearDown() override;

    // A scene running in the director, for trees whose timelines must run. The first call steps
    // a frame, which drains the autorelease pool: call it before making what it will hold.
    engine::Scene* runningScene();
    // Adds the sheets the game has loaded by then; the sheets that failed, with why.
    std::string addSheets(AssetCatalogue::SheetsLoaded when);

    // Position in the captured log; errorsSince() lists the error lines written after it.
    size_t logMark() const { return lines_.size(); }
    std::string errorsSince(size_t mark) const;
    std::string linesSince(size_t mark) const;

private:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines_;
    engine::Scene* scene_ = nullptr;
};
