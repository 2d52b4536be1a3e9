// A widget showing text in a bitmap font (.fnt) at a chosen size: the font is scaled from the
// size it was baked at. Its size follows the text unless a text area is set. Touch is off by
// default; the HUD and the overlays set its string every frame, so an unchanged string is free.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/TextAlignment.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Label;
} // namespace engine

namespace engine::ui {

class Text : public Widget {
public:
    // An empty text without a font draws nothing.
    static Text* create();
    // fontSize in points; 0 draws the font at its own size. A missing font gives one log line
    // and a text that draws nothing (its string is still kept).
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
    ~Text() override;

    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // Multiplies the widget's displayed colour and opacity.
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return hAlignment_; }
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const { return vAlignment_; }
    // Fixes the widget's size; lines are aligned (and wrapped) inside it. Size::kZero goes back
    // to following the text.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return areaSize_; }
    // On a Text, setting the content size sets the text area.
    void setContentSize(const Size& size) override;

    void draw(RenderQueue& queue, const AffineTransform& worldTransform, float globalZ) override;

protected:
    Text();

private:
    void updateScale();
    // After a change of font, size or area.
    void updateLayout();
    // After a change of text: the size follows the label unless an area is set.
    void updateSize();

    RefPtr<Label> label_; // made once there is a font; drawn by the widget, not a child
    std::string text_, fontFile_;
    float fontSize_ = 0;
    float scale_ = 1;
    Color4B textColor_;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Size areaSize_;
};

} // namespace engine::ui
