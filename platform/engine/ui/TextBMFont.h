// A widget showing text in a bitmap font (.fnt) at the font's own size; the score and the
// power-up counts of the HUD are these, set every frame, so an unchanged string is free. Its
// size follows the text. Touch is off by default. It is a Text whose font is never scaled.
#pragma once

#include "engine/ui/Text.h"

#include <string>

namespace engine::ui {

class TextBMFont : public Text {
public:
    // An empty text without a font draws nothing.
    static TextBMFont* create();
    // A missing font gives one log line and a text that draws nothing (its string is kept).
    static TextBMFont* create(const std::string& text, const std::string& fntFile);

    void setFntFile(const std::string& fntFile) { setFontName(fntFile); }
    const std::string& getFntFile() const { return getFontName(); }

protected:
    TextBMFont() = default;
};

} // namespace engine::ui
