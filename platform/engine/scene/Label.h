// A node that draws text with a bitmap font (.fnt): UTF-8, '\n' line breaks, word wrap,
// per-line horizontal alignment, kerning, tinted by the node's colour and opacity. The HUD sets
// its labels' text every frame, so setString re-lays out into buffers that are kept.
//
// Layout: a line's width is the pen position after its last glyph's advance (advances plus
// kerning plus the additional kerning between glyphs); the text block is as wide as its widest
// line and as high as lines x line height, and the content size is that block, or the
// dimensions where set. Glyphs the font lacks are skipped, kerning then applies across them.
#pragma once

#include "engine/assets/BitmapFont.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextAlignment.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Label : public Node {
public:
    // An empty label without a font (draws nothing until a font is set).
    static Label* create();
    // A missing or malformed font gives one error line and a label that draws nothing; never
    // null. maxLineWidth: points, 0 for no wrapping.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::LEFT,
                                   int maxLineWidth = 0);

    // UTF-8. The same text again costs a comparison.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    // Switches fonts (read once per process); a bad file leaves the label drawing nothing.
    void setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return fontFile_; }
    // The font in use, or null.
    const BitmapFont* getFont() const { return font_.get(); }

    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    // Where the text block sits within the dimensions' height.
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    void setAlignment(TextHAlignment h, TextVAlignment v);

    // Points; 0 on an axis fits the text on it. A width also wraps lines when no maximum line
    // width is set.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    // Wraps at spaces so no line is wider (points; 0: no wrapping). A word longer than a line is
    // broken between glyphs.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }

    // Points between line tops; 0 or less goes back to the font's own.
    void setLineHeight(float height);
    float getLineHeight() const;
    // Points added between neighbouring glyphs of a line (negative tightens).
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return additionalKerning_; }

    // Lines after wrapping; 0 for an empty text.
    int getStringNumLines() const { return static_cast<int>(lines_.size()); }

    void draw(RenderQueue& queue, const AffineTransform& worldTransform, float globalZ) override;

protected:
    Label();

private:
    struct Item {
        uint32_t codePoint;
        const BitmapFont::Glyph* glyph; // null for a line break
        float x;                        // pen position within its line
    };
    struct Line {
        size_t begin, end; // items
        float width;
    };
    struct GlyphQuad {
        float left, bottom, right, top; // local points
        float u0, v0, u1, v1;
        Texture2D* texture;
    };

    void layout();
    void breakLines(float wrapWidth);

    std::string fontFile_;
    std::shared_ptr<const BitmapFont> font_;
    std::vector<RefPtr<Texture2D>> pages_;
    std::string text_;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Size dimensions_;
    float maxLineWidth_ = 0;
    float lineHeight_ = 0; // 0: the font's
    float additionalKerning_ = 0;

    // Kept between layouts so a new text of similar length allocates nothing.
    std::vector<Item> items_;
    std::vector<Line> lines_;
    std::vector<GlyphQuad> quads_;
};

} // namespace engine
