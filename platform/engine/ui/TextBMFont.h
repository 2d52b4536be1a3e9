// A widget showing text in a bitmap font (.fnt) at the font's own size; the score and the
// power-up counts of the HUD are these, set every frame, so an unchanged string is free. Its
// size follows the text. Touch is off by default.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Label;
} // namespace engine

namespace engine::ui {

class TextBMFont : public Widget {
public:
    // An empty text without a font draws nothing.
    static TextBMFont* create();
    // A missing font gives one log line and a text that draws nothing (its string is kept).
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    ~TextBMFont() override;

    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }

    void draw(RenderQueue& queue, const AffineTransform& worldTransform, float globalZ) override;

protected:
    TextBMFont();

private:
    void updateSize();

    RefPtr<Label> label_; // made once there is a font; drawn by the widget, not a child
    std::string text_, fntFile_;
};

} // namespace engine::ui
