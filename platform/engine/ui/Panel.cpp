/*
 * Draws a widget's background: an optional colour fill and an optional picture, both stretched
 * over the content size. The setters store what to show, and draw() builds the fill's quad anew
 * each time from the current size, colour and opacity.
 */
#include "engine/ui/Panel.h"

#include "engine/render/RenderQueue.h"

namespace engine::ui {

Panel::Panel() = default;

Panel::~Panel() = default;

Panel* Panel::create() {
    auto* panel = new Panel();
    if (panel->init()) {
        return autoreleased(panel);
    }
    delete panel;
    return nullptr;
}

bool Panel::init() {
    if (!Widget::init()) {
        return false;
    }
    // A repeated init() keeps the sprite, and setBackGroundImage needs it to exist.
    if (!image_) {
        image_ = Sprite::create();
    }
    return true;
}

void Panel::setBackGroundImage(const std::string& name, TextureResType type) {
    hasImage_ = loadPicture(image_.get(), name, type);
    imageName_ = hasImage_ ? name : "";
}

void Panel::setBackGroundColor(const Color3B& color) {
    fillColor_ = color;
    hasFill_ = true;
}

void Panel::draw(RenderQueue& queue, const AffineTransform& world, float globalZ) {
    // With no area, neither the fill nor the picture is queued.
    if (contentSize_.width <= 0 || contentSize_.height <= 0) {
        return;
    }
    if (hasFill_) {
        Quad quad;
        Vec2 local[4] = {{0, 0},
                         {contentSize_.width, 0},
                         {0, contentSize_.height},
                         {contentSize_.width, contentSize_.height}};
        // The fill is tinted and faded by the widget's displayed values, 255 being neutral:
        // opacity 128 under a displayed 128 gives 128 * 128 / 255 = 64.
        Color4B color{static_cast<uint8_t>(fillColor_.r * displayedColor_.r / 255),
                      static_cast<uint8_t>(fillColor_.g * displayedColor_.g / 255),
                      static_cast<uint8_t>(fillColor_.b * displayedColor_.b / 255),
                      static_cast<uint8_t>(fillOpacity_ * displayedOpacity_ / 255)};
        for (int i = 0; i < 4; ++i) {
            // The corners go to the queue already in world coordinates.
            quad.corners[i].position = world.apply(local[i]);
            quad.corners[i].color = color;
        }
        queue.add(quad, globalZ);
    }
    if (hasImage_) {
        drawPicture(image_.get(), Color3B::kWhite, 1, queue, world, globalZ);
    }
}

} // namespace engine::ui
