// A bitmap font read from an AngelCode BMFont text file (.fnt): line metrics, glyphs (where each
// sits on its PNG page and how it advances the pen) and kerning pairs. Labels draw with it.
// Fonts are immutable once read and shared: load() parses each file once per process.
#pragma once

#include "engine/base/Rect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture2D;
class TextureCache;

class BitmapFont {
public:
    struct Glyph {
        uint32_t id = 0;    // Unicode code point
        Rect rect;          // on its page, pixels, y down from the top row
        float xOffset = 0;  // from the pen to the glyph's left edge
        float yOffset = 0;  // from the line's top down to the glyph's top edge
        float xAdvance = 0; // how far the pen moves after the glyph
        int page = 0;
    };

    // Limits past which a file is taken as broken rather than as a very large font.
    static constexpr int kMaxPages = 64;
    static constexpr int kMaxGlyphs = 65536;
    static constexpr int kMaxKernings = 262144;
    static constexpr int kMaxCoordinate = 16384;
    static constexpr size_t kMaxFileBytes = 32u << 20;

    // An empty font: no glyphs, no pages.
    BitmapFont() = default;

    // Parses .fnt text; name is used in messages. On failure returns null and sets error to
    // "NAME:LINE: what is wrong". Pages are named but not loaded (getPagePath is empty).
    static std::shared_ptr<BitmapFont> parse(std::string_view text, const std::string& name,
                                             std::string& error);
    // The font of a .fnt file found through the file search, with its pages loaded into the
    // texture cache of the texture source and every glyph checked to lie on its page. Read once per
    // process; null and one error line (per file, not per call) when missing or malformed.
    static std::shared_ptr<const BitmapFont> load(const std::string& fntFile);
    // Forgets every loaded font and every reported failure (tests; fonts in use stay alive).
    static void purgeCache();
    // Where load() puts the pages: the engine context gives its director's texture cache.
    static void setTextureSource(std::function<TextureCache*()> textures);

    // Null for a code point the font has no glyph for.
    const Glyph* getGlyph(uint32_t codePoint) const;
    // Extra pen movement between two glyphs, 0 when the pair has none.
    float getKerning(uint32_t first, uint32_t second) const;
    bool hasKernings() const { return !kernings_.empty(); }
    size_t getGlyphCount() const { return glyphs_.size(); }
    size_t getKerningCount() const { return kernings_.size(); }

    const std::string& getFace() const { return face_; }
    // The size the font was baked at ("info size"; negative where the tool matched the cell
    // height rather than the em size).
    int getSize() const { return size_; }
    // Points from one line's top to the next's.
    float getLineHeight() const { return lineHeight_; }
    // Points from a line's top to its baseline.
    float getBase() const { return base_; }

    int getPageCount() const { return static_cast<int>(pageFiles_.size()); }
    // The page's file name as the .fnt writes it.
    const std::string& getPageFile(int page) const { return pageFiles_[page]; }
    // The page's full path once loaded; empty for a font that was only parsed.
    const std::string& getPagePath(int page) const { return pagePaths_[page]; }

    // The page's texture in the director's texture cache, uploaded again if the cache has
    // dropped it since; null (and an error line) when that fails or the font was only parsed.
    Texture2D* getPageTexture(int page) const;

private:
    struct ParseState;

    // The steps of parse(), in their order; each returns false with the error set.
    // Refuses what is not BMFont text (too large, binary, XML) and skips a UTF-8 byte order mark.
    static bool checkTextFormat(std::string_view& text, ParseState& state);
    bool readLines(std::string_view text, ParseState& state);
    // One known line, its tag and fields split: info, common, page, chars or kernings, char,
    // kerning.
    bool readLine(ParseState& state);
    bool readInfo(ParseState& state);
    bool readCommon(ParseState& state);
    bool readPage(ParseState& state);
    // chars or kernings: the count declared.
    bool readCount(ParseState& state);
    bool readChar(ParseState& state);
    bool readKerning(ParseState& state);
    // A common line, every page named, the declared counts met.
    bool checkCompleteness(ParseState& state) const;
    // Sorts the glyphs by id; a glyph given twice fails.
    bool sortGlyphs(ParseState& state);
    void indexAsciiGlyphs();

    bool loadPages(const std::string& fntPath, std::string& error);

    std::string face_;
    int size_ = 0;
    float lineHeight_ = 0;
    float base_ = 0;
    std::vector<std::string> pageFiles_;
    std::vector<std::string> pagePaths_;
    std::vector<Glyph> glyphs_;    // sorted by id
    std::vector<int> glyphLines_;  // the .fnt line of each glyph, for messages
    int32_t asciiIndex_[128] = {}; // index + 1 into glyphs_ for ids below 128, 0 for none
    std::unordered_map<uint64_t, float> kernings_; // (first << 32 | second) -> amount
};

} // namespace engine
