/*
 * Runs the frame loop: each step dispatches queued input, advances actions and timers, applies
 * requested scene changes, draws, and drains the autorelease pool. Scene requests only edit the
 * stack and note the next scene; the switch waits for a fixed point in the step, so no scene is
 * swapped out under code that is still running in it. The stack and the running scene each hold
 * their own reference. Ending is deferred in the same way, to after the frame is drawn, and goes
 * through a reset that drops scenes before the textures they use.
 */
#include "engine/scene/Director.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ActionRunner.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/scheduler/Scheduler.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>
#include <typeinfo>

namespace engine {

namespace {

// "engine::Layer" or "MainScene": the class name without namespaces.
std::string className(const Node& node) {
    // typeid of a reference to a polymorphic object names its dynamic class, so a subclass shows
    // under its own name.
    const char* mangled = typeid(node).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates its result with malloc, hence free; on failure the pointer is null,
    // which free accepts.
    std::free(demangled);
    // For "engine::Layer" the last "::" is at 6, so the name starts at 8: "Layer".
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// A scene by the class of its first layer (the scene's own class if it has none).
std::string sceneName(const Scene& scene) {
    // Looks at direct children only, in the order getChildren gives them.
    for (Node* child : scene.getChildren()) {
        if (dynamic_cast<Layer*>(child)) {
            return className(*child);
        }
    }
    return className(scene);
}

// Scene changes asked for while one is applied (from onEnter, onExit, onEnterTransitionDidFinish)
// are applied in the same frame, in turn. A chain longer than this is taken for an endless one.
constexpr int kMaxChainedSceneChanges = 16;

} // namespace

Director::Director(Scheduler& scheduler, ActionRunner& actionRunner,
                   EventDispatcher& eventDispatcher)
    : scheduler_(scheduler), actionRunner_(actionRunner), eventDispatcher_(eventDispatcher) {
    // The dispatcher is handed a pointer to this director's own member, so the graph it uses lives
    // only as long as the director.
    eventDispatcher_.setListenerGraph(&listenerGraph_);
    // A null renderer from the start means the renderer and the texture cache exist before a real
    // backend is set.
    setRenderer(std::make_unique<NullRenderer>());
}

Director::~Director() = default;

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    // Textures belong to the renderer that made them: none may outlive it. (No pool drain here:
    // objects autoreleased before this call belong to the caller's frame.)
    textureCache_.reset();
    assert(
        Texture2D::liveCount() == 0 &&
        "setRenderer: textures of the old renderer are still in use; reset() the director first");
    // Repeats the check for builds where NDEBUG removes the assert; there the error is logged and
    // the switch goes on.
    if (Texture2D::liveCount() != 0) {
        ENGINE_ERROR("setRenderer: %ld textures of the old renderer are still in use",
                     Texture2D::liveCount());
    }
    // Destroys the old renderer, so the cache that refers to it has to be gone by now. The new
    // cache is made last, since it binds to the new renderer.
    renderer_ = std::move(renderer);
    rendererDesign_ = view_.getDesignResolutionSize();
    rendererPolicy_ = view_.getPolicy();
    renderer_->setDesignSize(rendererDesign_);
    renderer_->setFitPolicy(rendererPolicy_);
    textureCache_ = std::make_unique<TextureCache>(*renderer_);
}

void Director::setAnimationInterval(double seconds) {
    // Zero and negative intervals are ignored and the previous one stays.
    if (seconds > 0) {
        animationInterval_ = seconds;
    }
}

// --- scenes -----------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    assert(scene && "runWithScene: the scene is null");
    assert(runningScene_ == nullptr && stack_.empty() &&
           "runWithScene: a scene runs already; use replaceScene or pushScene");
    // Only queues the scene: it enters when the next step applies scene changes.
    pushScene(scene);
}

bool Director::refusesChainedChange(const char* request, const Scene& scene) const {
    // The count is raised before a change's hooks run, so requests from the hooks of change 16 are
    // the first refused, reported as change 17. Outside applySceneChange nothing is refused.
    if (!applyingSceneChange_ || sceneChangesApplied_ < kMaxChainedSceneChanges) {
        return false;
    }
    ENGINE_ERROR("%s to %s refused: it would be scene change %d in a row asked for while scene "
                 "changes are applied (from onEnter, onExit or onEnterTransitionDidFinish), an "
                 "endless chain? Ask for it from a timer or an action, or end the chain",
                 request, sceneName(scene).c_str(), sceneChangesApplied_ + 1);
    return true;
}

void Director::replaceScene(Scene* scene) {
    assert(scene && "replaceScene: the scene is null");
    if (!scene || refusesChainedChange("replaceScene", *scene)) {
        return;
    }
    if (stack_.empty()) {
        pushScene(scene);
        return;
    }
    // The opposite of pushScene: the outgoing scene leaves the stack for good, so the transition
    // is told to clean it out.
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
        transition->setCleansOutScene(true);
    }
    // Retained before the old scene is let go, so replacing a scene with itself cannot drop its
    // last reference.
    scene->retain();
    Scene* old = stack_.back();
    stack_.back() = scene;
    // The replaced scene stays alive until the change is applied.
    old->autorelease();
    nextScene_ = scene;
    // Makes setNextScene call cleanup on the outgoing scene, unless a transition is coming in.
    sendCleanupToScene_ = true;
}

void Director::pushScene(Scene* scene) {
    assert(scene && "pushScene: the scene is null");
    if (!scene || refusesChainedChange("pushScene", *scene)) {
        return;
    }
    // A pushed scene's transition must leave the scene underneath intact: it stays on the
    // stack and runs again, with its actions and timers, when the pushed one is popped.
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
        transition->setCleansOutScene(false);
    }
    scene->retain();
    stack_.push_back(scene);
    nextScene_ = scene;
    sendCleanupToScene_ = false;
}

void Director::popScene() {
    assert(!stack_.empty() && "popScene: no scene to pop");
    // Popping the last scene is not checked against the chain bound, as it ends the run and starts
    // no further change. Otherwise the scene named in the refusal is the one underneath, which
    // would run next.
    if (stack_.empty() ||
        (stack_.size() > 1 && refusesChainedChange("popScene", *stack_[stack_.size() - 2]))) {
        return;
    }
    Scene* top = stack_.back();
    stack_.pop_back();
    // Hands the stack's reference to the pool; the running scene's separate reference lasts until
    // setNextScene or reset releases it.
    top->autorelease();
    if (stack_.empty()) {
        end();
        return;
    }
    nextScene_ = stack_.back();
    sendCleanupToScene_ = true;
}

void Director::end() {
    // Only a flag, so it may be set from input handlers, actions or hooks; mainLoopStep acts on it
    // after drawing.
    endPending_ = true;
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
}

void Director::logRunningScene() {
    if (!runningScene_) {
        return;
    }
    ENGINE_LOG("running scene: %s", sceneName(*runningScene_).c_str());
}

void Director::setNextScene() {
    Scene* next = nextScene_;
    // Cleared before any hook runs, so a request made by a hook is left for applySceneChange's
    // loop and not wiped here.
    nextScene_ = nullptr;
    auto* runningTransition = dynamic_cast<TransitionScene*>(runningScene_);
    auto* nextTransition = dynamic_cast<TransitionScene*>(next);
    // A finished transition hands over to its own in-scene, which has already entered.
    bool finishingTransition = runningTransition && runningTransition->getInScene() == next;

    // Done first, while the outgoing scene is still the dispatcher's running scene.
    eventDispatcher_.cancelAllTouches();
    if (runningScene_ && !nextTransition) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
    }
    // A transition keeps the out-scene running until it ends; it exits it then.
    if (runningScene_ && sendCleanupToScene_ && !nextTransition) {
        runningScene_->cleanup();
    }
    if (runningScene_) {
        // Drops only the running reference. A scene underneath a pushed one is still held by the
        // stack, a replaced or popped one by the pool until it drains.
        runningScene_->release();
    }
    runningScene_ = next;
    runningScene_->retain();
    sendCleanupToScene_ = false;
    // Set before onEnter, so the dispatcher already knows the new scene when its hooks run.
    eventDispatcher_.setRunningScene(runningScene_);

    if (!finishingTransition) {
        runningScene_->onEnter();
        if (!nextTransition) {
            runningScene_->onEnterTransitionDidFinish();
        }
    } else {
        runningScene_->onEnterTransitionDidFinish();
    }
    if (!nextTransition) {
        logRunningScene();
    }
}

void Director::applySceneChange() {
    if (!nextScene_) {
        return;
    }
    // A scene's hooks may ask for yet another change: applied in turn, so the frame draws the
    // last. The requests refuse a change beyond the chain's bound, so this ends.
    applyingSceneChange_ = true;
    sceneChangesApplied_ = 0;
    while (nextScene_) {
        ++sceneChangesApplied_;
        setNextScene();
    }
    // Cleared before the signal fires: a change requested by a listener is not counted in this
    // chain and waits for the next step. The signal fires once, however many changes were applied.
    applyingSceneChange_ = false;
    sceneChanged_.fire();
}

// --- the frame --------------------------------------------------------------------------------

void Director::queueInput(const InputEvent& event) {
    inputQueue_.push_back(event);
}

void Director::dispatchInput() {
    // Swapping lets handlers queue events while the loop runs: they land in the other buffer,
    // leave this iteration intact and wait for the next call.
    inputDispatching_.swap(inputQueue_);
    for (const InputEvent& input : inputDispatching_) {
        switch (input.type) {
        case InputEvent::Type::TOUCH_DOWN:
        case InputEvent::Type::TOUCH_MOVE:
        case InputEvent::Type::TOUCH_UP:
        case InputEvent::Type::TOUCH_CANCEL:
            eventDispatcher_.dispatchTouchInput(input);
            break;
        case InputEvent::Type::KEY_DOWN:
        case InputEvent::Type::KEY_UP: {
            EventKeyboard event(input.key, input.type == InputEvent::Type::KEY_DOWN);
            eventDispatcher_.dispatchEvent(&event);
            break;
        }
        case InputEvent::Type::ENTER_BACKGROUND:
            if (onEnterBackground) {
                onEnterBackground();
            }
            break;
        case InputEvent::Type::ENTER_FOREGROUND:
            if (onEnterForeground) {
                onEnterForeground();
            }
            break;
        case InputEvent::Type::QUIT:
            // A set callback takes over the decision entirely; the run ends here only without one.
            if (onQuitRequested) {
                onQuitRequested();
            } else {
                end();
            }
            break;
        }
    }
    inputDispatching_.clear();
}

void Director::mainLoopStep(float dt) {
    if (ended_) {
        return;
    }
    deltaTime_ = dt;
    dispatchInput();
    // Pausing stops actions and timers only; input, scene changes and drawing go on.
    if (!paused_) {
        actionRunner_.update(dt);
        scheduler_.update(dt);
    }
    // After input, actions and timers, so a change any of them asks for shows in this very frame.
    applySceneChange();
    drawScene();
    ++totalFrames_;
    // Checked after drawing, so the step that asked to end still presents its frame. reset clears
    // ended_, which is why it is set afterwards; later steps then return at once until reset is
    // called again.
    if (endPending_) {
        reset();
        ended_ = true;
    }
    // Last, because objects autoreleased anywhere in the step, replaced scenes included, must
    // survive until here.
    AutoreleasePool::current().drain();
}

void Director::stepDrivenFrame() {
    if (Clock::isDriven()) {
        // Moves a driven clock by the same interval the step receives, and before it, so clock
        // time and dt advance together.
        Clock::advance(animationInterval_);
    }
    mainLoopStep(static_cast<float>(animationInterval_));
}

void Director::addDebugRect(const Rect& rect, const Color4B& color) {
    // Dropped while debug drawing is off, so callers need not check the flag.
    if (debugDraw_) {
        debugRects_.push_back({rect, color});
    }
}

void Director::drawScene() {
    renderQueue_.clear();
    if (runningScene_) {
        runningScene_->visit(renderQueue_, AffineTransform::kIdentity, 0);
    }
    if (debugDraw_) {
        // Outlines four points wide, over everything.
        const float w = 4;
        for (const DebugRect& d : debugRects_) {
            const Rect& r = d.rect;
            // Bottom, top, left and right, all inside the rectangle: for one at (100, 100) sized
            // 200 x 50, the top strip runs from y 146 to 150.
            Rect edges[4] = {{r.getMinX(), r.getMinY(), r.size.width, w},
                             {r.getMinX(), r.getMaxY() - w, r.size.width, w},
                             {r.getMinX(), r.getMinY(), w, r.size.height},
                             {r.getMaxX() - w, r.getMinY(), w, r.size.height}};
            for (const Rect& e : edges) {
                Quad quad;
                Vec2 corners[4] = {{e.getMinX(), e.getMinY()},
                                   {e.getMaxX(), e.getMinY()},
                                   {e.getMinX(), e.getMaxY()},
                                   {e.getMaxX(), e.getMaxY()}};
                for (int i = 0; i < 4; ++i) {
                    quad.corners[i].position = corners[i];
                    quad.corners[i].color = d.color;
                }
                renderQueue_.add(quad, 1e9f);
            }
        }
    }
    // Cleared even when debug drawing is off, as the flag may have changed since they were added;
    // a rectangle lasts one frame.
    debugRects_.clear();
    // The view's shape and fit, as a launch or a setting left them, reach the renderer.
    if (view_.getPolicy() != rendererPolicy_ ||
        !(view_.getDesignResolutionSize() == rendererDesign_)) {
        rendererPolicy_ = view_.getPolicy();
        rendererDesign_ = view_.getDesignResolutionSize();
        renderer_->setDesignSize(rendererDesign_);
        renderer_->setFitPolicy(rendererPolicy_);
    }
    renderer_->beginFrame(clearColor_);
    renderQueue_.submit(*renderer_);
    // Sits between drawing and presenting because a window's pixels can be read back only until
    // endFrame.
    if (beforePresent) {
        beforePresent(*renderer_);
    }
    renderer_->endFrame();
}

void Director::reset() {
    eventDispatcher_.cancelAllTouches();
    // Only the running scene gets the exit hooks; scenes waiting on the stack get cleanup alone.
    // Each holder's reference is released separately, here and in the loop below.
    if (runningScene_) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
        runningScene_->cleanup();
        runningScene_->release();
        runningScene_ = nullptr;
    }
    eventDispatcher_.setRunningScene(nullptr);
    for (Scene* scene : stack_) {
        scene->cleanup();
        scene->release();
    }
    stack_.clear();
    nextScene_ = nullptr;
    // Frees scenes already handed to the pool while the scheduler, actions and listeners are still
    // populated; the second drain takes whatever their removal adds.
    AutoreleasePool::current().drain();
    scheduler_.unscheduleAll();
    actionRunner_.removeAllActions();
    eventDispatcher_.removeAllEventListeners();
    inputQueue_.clear();
    debugRects_.clear();
    AutoreleasePool::current().drain();
    // Sheets' frames hold their textures: drop them before the textures go.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    textureCache_->removeAllTextures();
    paused_ = false;
    ended_ = false;
    endPending_ = false;
    totalFrames_ = 0;
    // Drops the callbacks along with anything they captured, so they must be set again before
    // another run. The renderer, view settings and animation interval are kept.
    onEnterBackground = nullptr;
    onEnterForeground = nullptr;
    onQuitRequested = nullptr;
    beforePresent = nullptr;
}

} // namespace engine
