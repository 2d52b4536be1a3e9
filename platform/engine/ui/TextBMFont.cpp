#include "engine/ui/TextBMFont.h"

#include "engine/scene/Label.h"

namespace engine::ui {

TextBMFont::TextBMFont() = default;

TextBMFont::~TextBMFont() = default;

TextBMFont* TextBMFont::create() {
    auto* text = new TextBMFont();
    if (text->init()) {
        return autoreleased(text);
    }
    delete text;
    return nullptr;
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* widget = create();
    if (widget) {
        widget->setString(text);
        widget->setFntFile(fntFile);
    }
    return widget;
}

bool TextBMFont::init() {
    return Widget::init();
}

void TextBMFont::setString(const std::string& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    if (label_) {
        label_->setString(text_);
        updateSize();
    }
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    if (fntFile == fntFile_ && (label_ || fntFile.empty())) {
        return;
    }
    fntFile_ = fntFile;
    if (fntFile_.empty()) {
        label_.reset();
    } else if (label_) {
        label_->setBMFontFilePath(fntFile_);
    } else {
        label_ = Label::createWithBMFont(fntFile_, text_);
        label_->setAnchorPoint(Vec2::ZERO);
    }
    updateSize();
}

void TextBMFont::updateSize() {
    Widget::setContentSize(label_ ? label_->getContentSize() : Size::ZERO);
}

void TextBMFont::draw(RenderQueue& queue, const AffineTransform& world, float globalZ) {
    if (!label_) {
        return;
    }
    if (label_->getColor() != displayedColor_) {
        label_->setColor(displayedColor_);
    }
    if (label_->getOpacity() != displayedOpacity_) {
        label_->setOpacity(displayedOpacity_);
    }
    label_->visit(queue, world, globalZ);
}

} // namespace engine::ui
