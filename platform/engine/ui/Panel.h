// A widget that holds other widgets (laid out by their own positions) over an optional
// background: a flat colour and/or a picture, both stretched to the panel's size. The page view's
// pages and the notification panels are these. Touch is off by default.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

class Panel : public Widget {
public:
    static Panel* create();
    ~Panel() override;

    bool init() override;

    // A picture file or sprite-frame name; "" removes it. A missing picture gives one log line
    // and no picture.
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void removeBackGroundImage() { setBackGroundImage(""); }
    const std::string& getBackGroundImage() const { return imageName_; }
    // Turns the colour fill on. It is drawn under the picture and, like it, takes the panel's
    // displayed colour and opacity on top of its own.
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return fillColor_; }
    // 0..255 (default 255).
    void setBackGroundColorOpacity(uint8_t opacity) { fillOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return fillOpacity_; }
    void removeBackGroundColor() { hasFill_ = false; }
    bool hasBackGroundColor() const { return hasFill_; }

    void draw(RenderQueue& queue, const AffineTransform& worldTransform, float globalZ) override;

protected:
    Panel();

private:
    RefPtr<Sprite> image_; // drawn by the panel, not a child
    std::string imageName_;
    bool hasImage_ = false;
    bool hasFill_ = false;
    Color3B fillColor_;
    uint8_t fillOpacity_ = 255;
};

} // namespace engine::ui
