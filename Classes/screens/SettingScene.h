// The settings screen of "settings.csb": the sound switch (two buttons made here, one shown at a
// time, the choice stored as "sound"), the credits panel of "CreditsLayer.csb" and a second way
// into the tutorial. Pushed by the main menu; leaves by pushing a new main menu.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/events/KeyCode.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

#include <functional>

namespace engine {
class Event;
class Node;
class Scene;
namespace ui {
class Button;
}
} // namespace engine

class SettingScene : public engine::Layer {
public:
    using TouchEventType = engine::ui::Widget::TouchEventType;

    static constexpr char kLayoutFile[] = "settings.csb";
    static constexpr char kCreditsFile[] = "CreditsLayer.csb";
    static constexpr char kSoundKey[] = "sound";
    // Volumes the switch applies when it turns sound on (off is 0 for both).
    static constexpr float kEffectsVolume = 0.7f;
    static constexpr float kMusicVolume = 0.5f;
    static constexpr float kMenuFadeSeconds = 0.3f;

    // Makes the scenes the back and tutorial buttons push (tests put their own).
    static std::function<engine::Scene*()> mainMenuSceneFactory;
    static std::function<engine::Scene*()> howToPlaySceneFactory;

    // A scene holding a new SettingScene; without it when init fails.
    static engine::Scene* createScene();
    // The root of "settings.csb"; null and "couldnt load csb" when it cannot be loaded.
    static engine::Node* createGameScene();

    ~SettingScene() override;
    bool init() override;

    // Back (6) and backspace (7): close the credits when they are open, otherwise leave.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // Each acts on the release only.
    void buttonCallbackBack(engine::Ref* sender, TouchEventType type);
    void buttonCallbackHowToPlay(engine::Ref* sender, TouchEventType type);
    // Either sound button: flips the stored "sound", the volumes and which button shows. A
    // missing "sound" counts as off here, though the screen first shows it as on.
    void buttonCallbackSound(engine::Ref* sender, TouchEventType type);
    void buttonCallbackCredits(engine::Ref* sender, TouchEventType type);
    void buttonCallbackCreditsBack(engine::Ref* sender, TouchEventType type);

    // The panel plays its timeline looping while open; closing hides it and pauses it.
    void openCredits();
    void closeCredits();
    bool isCreditsOpen() const;

    // Null when the layout could not be loaded.
    engine::Node* getLayout() const { return layout_; }
    // "soundon.png": shown while sound is off.
    engine::ui::Button* getSoundCheck() const { return soundCheck_; }
    // "soundoff.png": shown while sound is on.
    engine::ui::Button* getSoundUncheck() const { return soundUncheck_; }
    engine::Node* getCreditsLayer() const { return creditsLayer_; }
    engine::ActionTimeline* getCreditsTimeline() const { return creditsTimeline_.get(); }

protected:
    SettingScene() = default;

private:
    void leave();

    engine::Node* layout_ = nullptr;
    engine::ui::Button* soundCheck_ = nullptr;
    engine::ui::Button* soundUncheck_ = nullptr;
    engine::Node* creditsLayer_ = nullptr;
    engine::RefPtr<engine::ActionTimeline> creditsTimeline_;
};
