// A push button: a normal, a pressed and a disabled picture (files or sprite frames, switchable
// at run time) and an optional bitmap-font title. Its size is the normal picture's; every
// picture is stretched to the button's size. Touch is on from the start.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Label;
} // namespace engine

namespace engine::ui {

class Button : public Widget {
public:
    // Empty names leave that picture out. A picture that cannot be found gives one log line
    // (the texture or sprite-frame cache's) and is left out: with no normal picture the button
    // has size 0 and cannot be hit until a size or a picture is given.
    static Button* create(const std::string& normal = "", const std::string& pressed = "",
                          const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    ~Button() override;

    bool init() override;

    // Loading the normal picture sets the button's size to the picture's.
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    // Without a pressed picture the normal one is drawn zoomed while pressed.
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    // Without a disabled picture the normal one is drawn dimmed while disabled.
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureResType type = TextureResType::LOCAL);
    // The names last loaded ("" for none or a picture that was not found).
    const std::string& getNormalTextureName() const { return normalName_; }
    const std::string& getPressedTextureName() const { return pressedName_; }
    const std::string& getDisabledTextureName() const { return disabledName_; }

    // The normal picture grows by this fraction while pressed when there is no pressed picture
    // (default 0.1: drawn at 1.1 times its size). The hit area does not change.
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    // The title is drawn centred on the button once it has a font (.fnt).
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return titleText_; }
    void setTitleFontName(const std::string& fntFile);
    const std::string& getTitleFontName() const { return titleFont_; }
    void setTitleColor(const Color3B& color) { titleColor_ = color; }
    const Color3B& getTitleColor() const { return titleColor_; }
    // Points; the font is scaled from its own size. 0 (the default) draws it at its own size.
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }

    void draw(RenderQueue& queue, const AffineTransform& worldTransform, float globalZ) override;

protected:
    Button();

private:
    void drawTitle(RenderQueue& queue, const AffineTransform& world, float globalZ);
    void updateTitleScale();

    // Drawn by the button itself, not children: the tree holds only what the game adds.
    RefPtr<Sprite> normal_, pressed_, disabled_;
    std::string normalName_, pressedName_, disabledName_;
    bool hasNormal_ = false, hasPressed_ = false, hasDisabled_ = false;
    float zoomScale_ = 0.1f;

    RefPtr<Label> title_; // made once there is a font
    std::string titleText_, titleFont_;
    Color3B titleColor_;
    float titleFontSize_ = 0;
    float titleScale_ = 1;
};

} // namespace engine::ui
