// The desktop host's stand-in for an advertisement: a card over the game for a few seconds that
// takes every touch meanwhile; it closes by itself or by its close box and then calls back once
// (the host turns that into the reward message).
#pragma once

#include "engine/scene/Layer.h"

#include <functional>

namespace engine {
class EventListener;
}

namespace desktop {

class HouseAdLayer : public engine::Layer {
public:
    static constexpr int kZOrder = 100000;
    // The picture and font the card uses (from the game's Resources).
    static constexpr const char* kPicture = "house_ad.png";
    static constexpr const char* kFont = "desktop_host.fnt";

    static HouseAdLayer* create(float seconds, std::function<void()> onClosed);
    ~HouseAdLayer() override;

    void onEnter() override;
    void onExit() override;
    void close();
    bool isClosed() const { return closed_; }
    // The close box, in design points.
    static engine::Rect closeBox();

private:
    HouseAdLayer() = default;
    bool build(float seconds, std::function<void()> onClosed);

    std::function<void()> onClosed_;
    engine::EventListener* touchBlocker_ = nullptr;
    bool closed_ = false;
};

} // namespace desktop
