#include "engine/ui/Button.h"

#include "engine/assets/BitmapFont.h"
#include "engine/scene/Label.h"

#include <cstdlib>

namespace engine::ui {

namespace {
// The tint of a normal picture standing in for a missing disabled one.
constexpr Color3B kDimmed{128, 128, 128};

// Scales one colour by another, channel by channel, with 255 as the neutral value: 200 by 128
// gives 200 * 128 / 255 = 100. The product is an int, so it does not overflow a byte before the
// division.
Color3B multiply(const Color3B& a, const Color3B& b) {
    return {static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
            static_cast<uint8_t>(a.b * b.b / 255)};
}
} // namespace

Button::Button() = default;

Button::~Button() = default;

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, TextureResType type) {
    auto* button = new Button();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->loadTextures(normal, pressed, disabled, type);
    return autoreleased(button);
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    // A second init() keeps the sprites and the pictures already loaded into them.
    if (!normal_) {
        normal_ = Sprite::create();
        pressed_ = Sprite::create();
        disabled_ = Sprite::create();
    }
    setTouchEnabled(true);
    return true;
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    hasNormal_ = loadPicture(normal_.get(), name, type);
    normalName_ = hasNormal_ ? name : "";
    // This replaces a size set earlier, so a caller that wants its own size must set it after
    // loading.
    setContentSize(normal_->getContentSize());
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    hasPressed_ = loadPicture(pressed_.get(), name, type);
    pressedName_ = hasPressed_ ? name : "";
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    hasDisabled_ = loadPicture(disabled_.get(), name, type);
    disabledName_ = hasDisabled_ ? name : "";
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

// --- title ------------------------------------------------------------------------------------

void Button::setTitleText(const std::string& text) {
    titleText_ = text;
    if (title_) {
        title_->setString(text);
    }
}

void Button::setTitleFontName(const std::string& fntFile) {
    titleFont_ = fntFile;
    if (fntFile.empty()) {
        title_.reset();
    } else if (title_) {
        title_->setBMFontFilePath(fntFile);
    } else {
        // The label starts with the text stored so far, so text and font can be set in either
        // order.
        title_ = Label::createWithBMFont(fntFile, titleText_, TextHAlignment::CENTER);
    }
    updateTitleScale();
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    updateTitleScale();
}

// Must run again whenever the font or the wanted size changes. A .fnt file may give its size as a
// negative number, hence the abs: size 24 with a font of -32 gives 24 / 32 = 0.75.
void Button::updateTitleScale() {
    titleScale_ = 1;
    if (titleFontSize_ > 0 && title_) {
        const BitmapFont* font = title_->getFont();
        if (font && font->getSize() != 0) {
            titleScale_ = titleFontSize_ / static_cast<float>(std::abs(font->getSize()));
        }
    }
}

// --- drawing ----------------------------------------------------------------------------------

void Button::draw(RenderQueue& queue, const AffineTransform& world, float globalZ) {
    // Disabled is tested first, so it wins over a highlight that is still set.
    if (!enabled_) {
        if (hasDisabled_) {
            drawPicture(disabled_.get(), Color3B::kWhite, 1, queue, world, globalZ);
        } else {
            drawPicture(normal_.get(), kDimmed, 1, queue, world, globalZ);
        }
    } else if (highlighted_) {
        if (hasPressed_) {
            drawPicture(pressed_.get(), Color3B::kWhite, 1, queue, world, globalZ);
        } else {
            drawPicture(normal_.get(), Color3B::kWhite, 1 + zoomScale_, queue, world, globalZ);
        }
    } else {
        drawPicture(normal_.get(), Color3B::kWhite, 1, queue, world, globalZ);
    }
    drawTitle(queue, world, globalZ);
}

void Button::drawTitle(RenderQueue& queue, const AffineTransform& world, float globalZ) {
    if (!title_ || titleText_.empty()) {
        return;
    }
    // The pressed zoom is left out here: the title keeps its scale while the picture grows.
    float scale = titleScale_;
    Vec2 middle(contentSize_.width / 2, contentSize_.height / 2);
    if (title_->getPosition() != middle) {
        title_->setPosition(middle);
    }
    if (title_->getScaleX() != scale || title_->getScaleY() != scale) {
        title_->setScale(scale);
    }
    Color3B color = multiply(displayedColor_, titleColor_);
    if (title_->getColor() != color) {
        title_->setColor(color);
    }
    if (title_->getOpacity() != displayedOpacity_) {
        title_->setOpacity(displayedOpacity_);
    }
    title_->visit(queue, world, globalZ);
}

} // namespace engine::ui
