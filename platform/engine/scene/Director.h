// Runs the game: the scene stack, the frame step, and the way every node reaches the engine's
// services (scheduler, actions, event dispatcher, renderer, texture cache). The one director
// belongs to the engine context (core/Engine), which owns the scheduler, the action manager and
// the dispatcher and lends them here; the director owns the renderer and its texture cache.
//
// The frame, in this order (mainLoopStep):
//   1. queued input dispatched (touches, keys, background/foreground)
//   2. actions stepped
//   3. timers fired
//   4. a pending scene change applied, with the changes its scenes' hooks ask for in turn (a
//      chain of up to 16; a request beyond that is refused with an error line); then the
//      scene-change hook fires (storage checkpoints on it)
//   5. the running scene drawn (quads sorted by global z)
//   6. the autorelease pool drained
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Hook.h"
#include "engine/base/Rect.h"
#include "engine/events/InputEvent.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/View.h"
#include "engine/scene/NodeListenerGraph.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ActionManager;
class ActionRunner;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

class Director {
public:
    // The engine context's director.
    static Director* getInstance();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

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
    Vec2 getVisibleOrigin() const { return Vec2::kZero; }
    Size getWinSize() const { return view_.getDesignResolutionSize(); }

    // Seconds per frame (default 1/60).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool) {}
    void setClearColor(const Color4B& color) { clearColor_ = color; }

    // --- services --------------------------------------------------------------------------
    Scheduler* getScheduler() { return &scheduler_; }
    // What nodes run their actions on (the context's action manager).
    ActionRunner* getActionRunner() { return &actionRunner_; }
    // The context's action manager (the same object as getActionRunner()).
    ActionManager* getActionManager();
    EventDispatcher* getEventDispatcher() { return &eventDispatcher_; }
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
    // Fired once a frame's scene changes are applied, before it is drawn (a scene change is a
    // frame the player expects to take a moment). Subscribers stay across reset().
    Hook& sceneChangedHook() { return sceneChanged_; }

    // --- debugging -------------------------------------------------------------------------
    void setDebugDraw(bool enabled) { debugDraw_ = enabled; }
    bool isDebugDraw() const { return debugDraw_; }
    // Outlines a rectangle (world space) in this frame's picture when debug drawing is on.
    void addDebugRect(const Rect& rect, const Color4B& color);

    // Ends and releases everything and starts afresh (tests use it between cases).
    void reset();

private:
    friend class Engine; // makes the one director, lending it these services
    Director(Scheduler& scheduler, ActionRunner& actionRunner, EventDispatcher& eventDispatcher);
    void setNextScene();
    void applySceneChange();
    // True, with an error line naming the request and the scene, when a chain of scene changes
    // has run too long to take another.
    bool refusesChainedChange(const char* request, const Scene& scene) const;
    void dispatchInput();
    void drawScene();
    void logRunningScene();

    View view_;
    // What the renderer was last told of the view.
    Size rendererDesign_;
    FitPolicy rendererPolicy_ = FitPolicy::EXACT_FIT;
    Scheduler& scheduler_;
    ActionRunner& actionRunner_;
    EventDispatcher& eventDispatcher_;
    NodeListenerGraph listenerGraph_;
    Hook sceneChanged_;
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
