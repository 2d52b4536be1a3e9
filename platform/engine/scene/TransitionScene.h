// A scene that shows the change from the running scene (out) to a new one (in) over a duration,
// then hands over to the in-scene, whose onEnterTransitionDidFinish runs at that moment. Neither
// scene hears touches or keys meanwhile. Subclasses say how the two are drawn.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }
    // Set by the director: whether the out-scene is cleaned up at the end (replace, not push).
    void setCleansOutScene(bool cleans) { cleansOutScene_ = cleans; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(RenderQueue& queue, const AffineTransform& parentTransform,
               float parentGlobalZ) override;

protected:
    bool initWithDuration(float seconds, Scene* inScene);
    // Progress 0..1 changed; place or tint the two scenes.
    virtual void onProgress(float progress) = 0;
    // Draws the two scenes at the current progress.
    virtual void drawScenes(RenderQueue& queue, const AffineTransform& transform,
                            float globalZ) = 0;
    float progress() const;
    void finish();

    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    float duration_ = 0;
    float elapsed_ = 0;
    bool finished_ = false;
    bool cleansOutScene_ = true;
};

} // namespace engine
