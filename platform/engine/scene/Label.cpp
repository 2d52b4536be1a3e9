/*
 * Turns a string and a bitmap font into textured quads ready for drawing. A change to the text,
 * font, alignment or measurements leads to layout(), which decodes the text into items, has
 * breakLines() group them into lines with pen positions, then places one quad per visible glyph
 * and sets the content size. draw() only transforms and tints the stored quads, so moving or
 * recolouring a label needs no new layout. The quads hold plain texture pointers into pages_, so a
 * font change must be followed by layout() before the next draw.
 */
#include "engine/scene/Label.h"

#include "engine/render/RenderQueue.h"

#include <algorithm>

namespace engine {

namespace {

// Lies above 0x10FFFF, the highest code point, so no decoded character can equal it.
constexpr uint32_t kInvalid = 0xFFFFFFFF;

// The code point starting at text[i], advancing i past it; kInvalid (one byte consumed) for a
// malformed, overlong or surrogate sequence.
uint32_t decodeUtf8(const std::string& text, size_t& i) {
    auto byte = [&](size_t at) { return static_cast<uint8_t>(text[at]); };
    uint8_t lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    size_t length = 0;
    uint32_t codePoint = 0, minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kInvalid;
    }
    // A sequence cut off by the end of the text consumes just its lead byte. The bytes left over
    // are decoded on their own, and a stray continuation byte matches no lead pattern, so it comes
    // out as kInvalid too.
    if (i + length > text.size()) {
        ++i;
        return kInvalid;
    }
    for (size_t k = 1; k < length; ++k) {
        uint8_t next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kInvalid;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3, then 3 << 6 | 0x29 gives 0xE9.
        codePoint = codePoint << 6 | (next & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, which is below the 0x80 a two-byte
    // sequence must reach.
    if (codePoint < minimum || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        ++i;
        return kInvalid;
    }
    i += length;
    return codePoint;
}

} // namespace

Label::Label() {
    anchor_ = Vec2::kAnchorMiddle;
}

Label* Label::create() {
    auto* label = new Label();
    label->init();
    return autoreleased(label);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                               TextHAlignment alignment, int maxLineWidth) {
    // The fields are set directly, not through their setters, so the text is laid out once, when
    // the font path is set.
    Label* label = create();
    label->hAlignment_ = alignment;
    label->maxLineWidth_ = static_cast<float>(std::max(0, maxLineWidth));
    label->text_ = text;
    label->setBMFontFilePath(fntFile);
    return label;
}

void Label::setString(const std::string& text) {
    if (text == text_) {
        return;
    }
    text_ = text; // reuses the string's storage when it is long enough
    layout();
}

void Label::setBMFontFilePath(const std::string& fntFile) {
    // The same path with a font loaded only needs a layout. The same path without one is loaded
    // again, so an earlier failure can be retried.
    if (fntFile == fontFile_ && (font_ || fntFile.empty())) {
        layout();
        return;
    }
    fontFile_ = fntFile;
    font_.reset();
    pages_.clear();
    // No file named yet is not an error: widgets make their label first and set the font later.
    if (!fntFile.empty()) {
        font_ = BitmapFont::load(fntFile);
    }
    if (font_) {
        // A page is added even when its texture is null, because glyph.page is used as an index
        // into pages_; layout() skips glyphs on such a page.
        for (int page = 0; page < font_->getPageCount(); ++page) {
            pages_.emplace_back(font_->getPageTexture(page));
        }
    }
    layout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment != hAlignment_) {
        hAlignment_ = alignment;
        layout();
    }
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment != vAlignment_) {
        vAlignment_ = alignment;
        layout();
    }
}

// Sets both axes before a single layout, where the two separate setters could run it twice.
void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlignment_ = h;
    vAlignment_ = v;
    layout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    layout();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.0f, width);
    layout();
}

void Label::setLineHeight(float height) {
    lineHeight_ = height > 0 ? height : 0;
    layout();
}

float Label::getLineHeight() const {
    if (lineHeight_ > 0) {
        return lineHeight_;
    }
    return font_ ? font_->getLineHeight() : 0;
}

void Label::setAdditionalKerning(float space) {
    additionalKerning_ = space;
    layout();
}

// Fills lines_ from items_ and writes each glyph's x. It expects a font, filled items_ and empty
// lines_, as layout() arranges. Line ranges leave out the '\n' items, so layout() can use every
// glyph in them without a null check. With a width of 50 and advances of 10, "abc defg" gives
// "abc" (30 wide) and "defg" (40): the e would end at 60, so the break goes back to the space.
void Label::breakLines(float wrapWidth) {
    size_t count = items_.size();
    size_t begin = 0, i = 0;
    float pen = 0;
    const BitmapFont::Glyph* previous = nullptr;
    size_t lastSpace = count; // none in this line yet
    auto startLine = [&](size_t at) {
        begin = i = at;
        pen = 0;
        previous = nullptr;
        lastSpace = count;
    };
    while (i < count) {
        Item& item = items_[i];
        if (!item.glyph) {
            lines_.push_back({begin, i, pen});
            startLine(i + 1);
            continue;
        }
        float x = pen;
        if (previous) {
            x += font_->getKerning(previous->id, item.glyph->id) + additionalKerning_;
        }
        float end = x + item.glyph->xAdvance;
        bool space = item.codePoint == ' ';
        // A space never starts a wrap, so it may hang past the edge until the next glyph breaks
        // the line. Requiring i > begin puts at least one glyph on a line even if it is wider than
        // the limit; without it the loop would not advance. The small margin absorbs float
        // rounding.
        if (wrapWidth > 0 && !space && i > begin && end > wrapWidth + 1e-3f) {
            // Back to the last space that has a glyph before it; the spaces there are dropped.
            size_t lineEnd = lastSpace;
            while (lineEnd > begin && lineEnd < count && items_[lineEnd - 1].codePoint == ' ') {
                --lineEnd;
            }
            if (lastSpace < count && lineEnd > begin) {
                const Item& last = items_[lineEnd - 1];
                // The width ends at the last glyph kept, so dropped spaces don't shift centred or
                // right-aligned lines. Glyphs after the space are then visited again and get new
                // positions from 0.
                lines_.push_back({begin, lineEnd, last.x + last.glyph->xAdvance});
                startLine(lastSpace + 1);
            } else {
                // One word fills the line: break it between glyphs.
                lines_.push_back({begin, i, pen});
                startLine(i);
            }
            continue;
        }
        item.x = x;
        pen = end;
        previous = item.glyph;
        if (space) {
            lastSpace = i;
        }
        ++i;
    }
    // A text of glyphs the font lacks is still a line, so the label keeps its height.
    if (!text_.empty()) {
        // Closes the last line. After a trailing '\n' it is empty but still counts: "a\n" has two
        // lines.
        lines_.push_back({begin, count, pen});
    }
}

void Label::layout() {
    items_.clear();
    lines_.clear();
    quads_.clear();
    if (!font_) {
        setContentSize(dimensions_);
        return;
    }
    for (size_t i = 0; i < text_.size();) {
        uint32_t codePoint = decodeUtf8(text_, i);
        if (codePoint == '\n') {
            // Kept as an item without a glyph, which is how breakLines() recognises a forced
            // break.
            items_.push_back({codePoint, nullptr, 0});
        } else if (const BitmapFont::Glyph* glyph =
                       codePoint == kInvalid ? nullptr : font_->getGlyph(codePoint)) {
            items_.push_back({codePoint, glyph, 0});
        }
    }
    breakLines(maxLineWidth_ > 0 ? maxLineWidth_ : dimensions_.width);

    float lineHeight = getLineHeight();
    float textWidth = 0;
    for (const Line& line : lines_) {
        textWidth = std::max(textWidth, line.width);
    }
    float textHeight = static_cast<float>(lines_.size()) * lineHeight;
    Size block(dimensions_.width > 0 ? dimensions_.width : textWidth,
               dimensions_.height > 0 ? dimensions_.height : textHeight);
    // The y axis points up, so top is the upper edge of the first line. For a block 100 high
    // holding two lines of 20, it is 100 for TOP, 70 for CENTER and 40 otherwise.
    float top = vAlignment_ == TextVAlignment::TOP      ? block.height
                : vAlignment_ == TextVAlignment::CENTER ? (block.height + textHeight) / 2
                                                        : textHeight;

    for (size_t k = 0; k < lines_.size(); ++k) {
        const Line& line = lines_[k];
        float shift = hAlignment_ == TextHAlignment::LEFT     ? 0
                      : hAlignment_ == TextHAlignment::CENTER ? (block.width - line.width) / 2
                                                              : block.width - line.width;
        float lineTop = top - static_cast<float>(k) * lineHeight;
        for (size_t i = line.begin; i < line.end; ++i) {
            const BitmapFont::Glyph& glyph = *items_[i].glyph;
            Texture2D* texture = pages_[static_cast<size_t>(glyph.page)].get();
            // A glyph without an area, as a space may be, gets no quad; its advance is already in
            // the positions of the glyphs after it.
            if (!texture || glyph.rect.size.width <= 0 || glyph.rect.size.height <= 0) {
                continue;
            }
            float texW = static_cast<float>(texture->getPixelsWide());
            float texH = static_cast<float>(texture->getPixelsHigh());
            GlyphQuad quad;
            quad.left = shift + items_[i].x + glyph.xOffset;
            quad.right = quad.left + glyph.rect.size.width;
            // yOffset counts down from the line's top, hence the subtraction.
            quad.top = lineTop - glyph.yOffset;
            quad.bottom = quad.top - glyph.rect.size.height;
            // Pixels become fractions of the page: a glyph at x 64, 32 wide, on a page 256 wide
            // spans u 0.25 to 0.375.
            quad.u0 = glyph.rect.getMinX() / texW;
            quad.u1 = glyph.rect.getMaxX() / texW;
            quad.v0 = glyph.rect.getMinY() / texH;
            quad.v1 = glyph.rect.getMaxY() / texH;
            quad.texture = texture;
            quads_.push_back(quad);
        }
    }
    setContentSize(block);
}

void Label::draw(RenderQueue& queue, const AffineTransform& world, float globalZ) {
    if (quads_.empty()) {
        return;
    }
    Color4B color{displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_};
    Quad quad;
    // The tint is the same for the whole label, so it is set once; the loop below overwrites only
    // texture, positions and texture coordinates.
    for (Vertex& corner : quad.corners) {
        corner.color = color;
    }
    for (const GlyphQuad& glyph : quads_) {
        quad.texture = glyph.texture;
        // Corners BL, BR, TL, TR; v = 0 is the page's top row.
        quad.corners[0].position = world.apply({glyph.left, glyph.bottom});
        quad.corners[1].position = world.apply({glyph.right, glyph.bottom});
        quad.corners[2].position = world.apply({glyph.left, glyph.top});
        quad.corners[3].position = world.apply({glyph.right, glyph.top});
        quad.corners[0].u = quad.corners[2].u = glyph.u0;
        quad.corners[1].u = quad.corners[3].u = glyph.u1;
        quad.corners[0].v = quad.corners[1].v = glyph.v1;
        quad.corners[2].v = quad.corners[3].v = glyph.v0;
        queue.add(quad, globalZ);
    }
}

} // namespace engine
