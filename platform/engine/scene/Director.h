// Runs the game: the scene stack, the frame step, and the engine services every node reaches
// (scheduler, action manager, event dispatcher, renderer, texture cache). One per process.
//
// The frame, in this order (mainLoopStep):
//   1. queued input dispatched (touches, keys, background/foreground)
//   2. actions stepped
//   3. timers fired
//   4. a pending scene change applied, with the changes its scenes' hooks ask for in turn (a
//      chain of up to 16; a request beyond that is refused with an error line)
//   5. the running scene drawn (quads sorted by global z)
//   6. the autorelease pool drained
#pragma once

#include "engine/app/View.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/events/InputEvent.h"
#include "engine/render/RenderQueue.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

class Director {
public:
    static Director* getInstance();

    // --- scenes ----------------------------------------------------------------------------
    // The first scene; it becomes the running scene in the next frame step.
    void runWithScene(Scene* scene);
    // Replaces the running scene (cleaned up when it goes); a transition scene may be given.
    void replaceScene(Scene* scene);
    // Puts a scene over the running one, which stops (onExit) but stays on the stack.
    void pushScene(Scene* scene);
    // Back to the scene below; popping the last scene ends the program.
    void popScene();
    // Ends the program after this frame: every scene exits and is released.
    void end();
    bool isEnded() const { return ended_; }
    Scene* getRunningScene() const { return runningScene_; }
    size_t getSceneStackSize() const { return stack_.size(); }

    // While paused, actions and timers stand still; input and drawing go on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // --- geometry --------------------------------------------------------------------------
    View& getView() { return view_; }
    // The design size (the whole screen under the exact-fit policy).
    Size getVisibleSize() const { return view_.getDesignResolutionSize(); }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    Size getWinSize() const { return view_.getDesignResolutionSize(); }

    // Seconds per frame (default 1/60).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool) {}
    void setClearColor(const Color4B& color) { clearColor_ = color; }

    // --- services --------------------------------------------------------------------------
    Scheduler* getScheduler() { return scheduler_.get(); }
    ActionManager* getActionManager() { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() { return eventDispatcher_.get(); }
    TextureCache* getTextureCache() { return textureCache_.get(); }
    // Takes ownership. The cache of the old renderer's textures is dropped; no other texture of
    // it may still be in use (reset() first).
    void setRenderer(std::unique_ptr<Renderer> renderer);
    Renderer* getRenderer() { return renderer_.get(); }

    // --- the frame -------------------------------------------------------------------------
    // Queues raw input for the next frame step.
    void queueInput(const InputEvent& event);
    // One frame of dt seconds.
    void mainLoopStep(float dt);
    // One frame of the animation interval, advancing the driven clock by as much (headless).
    void stepDrivenFrame();
    unsigned long getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return deltaTime_; }

    // Called for background/foreground input (the application's hooks) and for QUIT.
    std::function<void()> onEnterBackground;
    std::function<void()> onEnterForeground;
    std::function<void()> onQuitRequested;
    // Called after the frame is drawn and before it is presented (screenshots read it here).
    std::function<void(Renderer&)> beforePresent;

    // --- debugging -------------------------------------------------------------------------
    void setDebugDraw(bool enabled) { debugDraw_ = enabled; }
    bool isDebugDraw() const { return debugDraw_; }
    // Outlines a rectangle (world space) in this frame's picture when debug drawing is on.
    void addDebugRect(const Rect& rect, const Color4B& color);

    // Ends and releases everything and starts afresh (tests use it between cases).
    void reset();

private:
    Director();
    void setNextScene();
    void applySceneChange();
    // True, with an error line naming the request and the scene, when a chain of scene changes
    // has run too long to take another.
    bool refusesChainedChange(const char* request, const Scene& scene) const;
    void dispatchInput();
    void drawScene();
    void logRunningScene();

    View view_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<TextureCache> textureCache_;
    RenderQueue renderQueue_;

    std::vector<Scene*> stack_; // retained
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    bool sendCleanupToScene_ = false;
    bool applyingSceneChange_ = false;
    int sceneChangesApplied_ = 0; // in the chain being applied
    bool ended_ = false;
    bool endPending_ = false;
    bool paused_ = false;
    double animationInterval_ = 1.0 / 60.0;
    unsigned long totalFrames_ = 0;
    float deltaTime_ = 0;
    Color4B clearColor_{0, 0, 0, 255};

    std::vector<InputEvent> inputQueue_;
    std::vector<InputEvent> inputDispatching_;

    bool debugDraw_ = false;
    struct DebugRect {
        Rect rect;
        Color4B color;
    };
    std::vector<DebugRect> debugRects_;
};

} // namespace engine
