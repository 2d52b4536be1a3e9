// Font files come with the assets and from artists' tools: any bytes must give a font or an
// error, never a crash, and a font that parses must answer every lookup.
#include "engine/assets/BitmapFont.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::shared_ptr<engine::BitmapFont> font = engine::BitmapFont::parse(text, "fuzz.fnt", error);
    if (!font) {
        if (error.empty()) {
            __builtin_trap(); // a refusal always says why
        }
        return 0;
    }
    // Walk the code points the input itself names, plus the edges of the range.
    float sum = 0;
    uint32_t previous = 0;
    for (size_t i = 0; i + 1 < size; i += 2) {
        uint32_t codePoint = (static_cast<uint32_t>(data[i]) << 8 | data[i + 1]) * 17;
        if (const engine::BitmapFont::Glyph* glyph = font->getGlyph(codePoint)) {
            if (glyph->page < 0 || glyph->page >= font->getPageCount() ||
                glyph->rect.size.width < 0 || glyph->rect.size.height < 0) {
                __builtin_trap();
            }
            sum += glyph->xAdvance;
        }
        sum += font->getKerning(previous, codePoint);
        previous = codePoint;
    }
    for (uint32_t edge : {0u, 127u, 128u, 0x10FFFFu, 0xFFFFFFFFu}) {
        (void)font->getGlyph(edge);
    }
    for (int page = 0; page < font->getPageCount(); ++page) {
        if (font->getPageFile(page).empty()) {
            __builtin_trap();
        }
    }
    return sum > 1e30f ? 1 : 0;
}
