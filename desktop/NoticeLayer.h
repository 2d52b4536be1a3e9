// A short notice over the game (the desktop host's "showMessage"): a bar with the text near the
// bottom of the screen that fades out after a few seconds and removes itself. Takes no touches.
#pragma once

#include "engine/scene/Layer.h"

#include <string>

namespace desktop {

class NoticeLayer : public engine::Layer {
public:
    static constexpr float kSeconds = 2.5f;
    static NoticeLayer* create(const std::string& text);
    const std::string& getText() const { return text_; }

private:
    NoticeLayer() = default;
    std::string text_;
};

} // namespace desktop
