/*
 * Shows text through a Label that exists only while a font is set. Text, alignment, font size and
 * area are kept in the widget, so they can be set before there is a font. A change of font or font
 * size runs updateScale, updateLayout and updateSize in turn; a change of area enters at
 * updateLayout, a change of text at updateSize. Drawing brings the label's colour and opacity up
 * to date, then visits it.
 */
#include "engine/ui/Text.h"

#include "engine/assets/BitmapFont.h"
#include "engine/scene/Label.h"

#include <cstdlib>

namespace engine::ui {

Text::Text() = default;

Text::~Text() = default;

Text* Text::create() {
    auto* text = new Text();
    if (text->init()) {
        return autoreleased(text);
    }
    delete text;
    return nullptr;
}

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    Text* widget = create();
    if (widget) {
        // The font comes last, so the label is made with its text already known and the scale is
        // worked out once there is a font to measure.
        widget->setString(text);
        widget->setFontSize(fontSize);
        widget->setFontName(fontFile);
    }
    return widget;
}

bool Text::init() {
    return Widget::init();
}

void Text::setString(const std::string& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    if (label_) {
        label_->setString(text_);
        updateSize();
    }
}

void Text::setFontName(const std::string& fontFile) {
    if (fontFile == fontFile_ && (label_ || fontFile.empty())) {
        return;
    }
    fontFile_ = fontFile;
    if (fontFile_.empty()) {
        label_.reset();
    } else if (label_) {
        label_->setBMFontFilePath(fontFile_);
    } else {
        label_ = Label::createWithBMFont(fontFile_, text_, hAlignment_);
        label_->setAnchorPoint(Vec2::kZero);
        label_->setVerticalAlignment(vAlignment_);
    }
    updateScale();
}

void Text::setFontSize(float size) {
    fontSize_ = size > 0 ? size : 0;
    updateScale();
}

void Text::updateScale() {
    scale_ = 1;
    // Without a font size or a loaded font the scale stays 1. The baked size can be negative in a
    // .fnt file, so its magnitude counts: size 48 over a font baked at -32 gives 1.5.
    if (fontSize_ > 0 && label_) {
        const BitmapFont* font = label_->getFont();
        if (font && font->getSize() != 0) {
            scale_ = fontSize_ / static_cast<float>(std::abs(font->getSize()));
        }
    }
    updateLayout();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    hAlignment_ = alignment;
    if (label_) {
        label_->setHorizontalAlignment(alignment);
    }
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    vAlignment_ = alignment;
    if (label_) {
        label_->setVerticalAlignment(alignment);
    }
}

void Text::setTextAreaSize(const Size& size) {
    areaSize_ = Size(size.width > 0 ? size.width : 0, size.height > 0 ? size.height : 0);
    updateLayout();
}

void Text::setContentSize(const Size& size) {
    setTextAreaSize(size);
}

void Text::updateLayout() {
    if (label_) {
        // The label works in the font's own points; the scale brings it to the widget's.
        label_->setScale(scale_);
        // An area 300 wide at scale 1.5 is 200 wide to the label.
        label_->setDimensions(areaSize_.width / scale_, areaSize_.height / scale_);
    }
    updateSize();
}

void Text::updateSize() {
    if (!label_ || areaSize_ != Size::kZero) {
        // Qualified with Widget because this class's own setContentSize would set the area and
        // come back here without end.
        Widget::setContentSize(areaSize_);
        return;
    }
    const Size& block = label_->getContentSize();
    Widget::setContentSize(Size(block.width * scale_, block.height * scale_));
}

void Text::draw(RenderQueue& queue, const AffineTransform& world, float globalZ) {
    if (!label_) {
        return;
    }
    // Integer product over 255: a displayed 200 with a text channel of 128 gives 100.
    Color3B color{static_cast<uint8_t>(displayedColor_.r * textColor_.r / 255),
                  static_cast<uint8_t>(displayedColor_.g * textColor_.g / 255),
                  static_cast<uint8_t>(displayedColor_.b * textColor_.b / 255)};
    if (label_->getColor() != color) {
        label_->setColor(color);
    }
    auto opacity = static_cast<uint8_t>(displayedOpacity_ * textColor_.a / 255);
    if (label_->getOpacity() != opacity) {
        label_->setOpacity(opacity);
    }
    label_->visit(queue, world, globalZ);
}

} // namespace engine::ui
