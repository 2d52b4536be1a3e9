// The level select: the four districts as pages of "LEVELS.csb", the locked ones under an overlay
// that opens a lock notice (closed by the back key, the back button or a touch anywhere), an open
// one's card pushing its bus-stop map, and arrows on the pages that turn to the next or previous
// district. Pushed by the main menu and by the map's back key.
#pragma once

#include "app/TabrelScene.h"
#include "engine/base/RefPtr.h"
#include "engine/events/KeyCode.h"
#include "engine/layout/ActionTimeline.h"
#include "levels/Level.h"

#include <functional>

namespace engine {
class Event;
class Node;
class Scene;
namespace ui {
class PageView;
}
} // namespace engine

class LevelScene : public TabrelScene {
public:
    static constexpr char kLayoutFile[] = "LEVELS.csb";
    // The district cards and lock overlays are drawn large and shown at this scale.
    static constexpr float kCardScale = 0.43f;
    // Fades, seconds.
    static constexpr float kMapFadeSeconds = 0.2f;
    static constexpr float kMenuFadeSeconds = 0.3f;

    // Make the scenes the district cards and the back button push (tests put their own).
    static std::function<engine::Scene*(LEVEL)> mapSceneFactory;
    static std::function<engine::Scene*()> mainMenuSceneFactory;

    // A scene holding a new LevelScene; without it when init fails.
    static engine::Scene* createScene();
    // The root of "LEVELS.csb"; null and "couldnt load csb" when it cannot be loaded.
    static engine::Node* createGameScene();

    ~LevelScene() override;
    bool init() override;

    // Back (6) and backspace (7) do what the back button does; other keys nothing.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // Each acts on the release only.
    void buttonCallbackLevel(LEVEL level, engine::Ref* sender, TouchEventType type);
    void buttonCallbackLocked(engine::Ref* sender, TouchEventType type);
    // A page's arrow: turns the view to that page.
    void buttonCallbackArrow(int page, engine::Ref* sender, TouchEventType type);
    void buttonCallbackBack(engine::Ref* sender, TouchEventType type);
    void buttonCallbackStore(engine::Ref* sender, TouchEventType type);

    // Whether the lock notice is open (the paged view is disabled meanwhile).
    bool isLockNoticeOpen() const { return lockedFlag_; }
    // Null when the layout could not be loaded.
    engine::Node* getLayout() const { return layout_; }
    engine::ui::PageView* getPageView() const { return lvlPageview_; }
    engine::ActionTimeline* getLevelsTimeline() const { return levelsTimeline_.get(); }

protected:
    LevelScene() = default;

private:
    void openLockNotice();
    void closeLockNotice();
    // Closes the lock notice when it is open, otherwise pushes the main menu.
    void back();
    void push(engine::Scene* scene, float fadeSeconds, const char* what);
    void playLevels(int startFrame, int endFrame);

    engine::Node* layout_ = nullptr;
    engine::RefPtr<engine::ActionTimeline> levelsTimeline_;
    engine::ui::PageView* lvlPageview_ = nullptr;
    bool lockedFlag_ = false;
};
