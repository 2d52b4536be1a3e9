// A layout file's animation, run as an action on the file's root or on any ancestor of it (the
// run layer runs the district's timeline on itself). It plays frame ranges once or looping from
// any current frame and moves the nodes its tracks name. It never finishes by itself: it lives
// until its target stops its actions. Made by LayoutLoader::createTimeline, a fresh one per call.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ActionTimeline : public Action {
public:
    // Shares the parsed file (LayoutLoader keeps it cached).
    static ActionTimeline* create(std::shared_ptr<const LayoutData> data);
    ~ActionTimeline() override;

    // Plays from startFrame to the duration.
    void gotoFrameAndPlay(int startFrame, bool loop);
    // Plays startFrame..endFrame.
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    // Plays from currentFrame (inside the range or before it) to endFrame; when looping, then
    // startFrame..endFrame over and over. Frames are clamped to 0..duration, an end before the
    // start to the start, and a current frame past the end to the end (each with a warning).
    void gotoFrameAndPlay(int startFrame, int endFrame, int currentFrame, bool loop);
    // Shows the frame and stops there; resume() plays on towards the end frame.
    void gotoFrameAndPause(int frame);
    void pause();
    // Plays on after pause() or gotoFrameAndPause(); nothing once a range played once ended.
    void resume();
    bool isPlaying() const { return playing_; }

    // 1 plays the file's frames per second; 2 twice as fast. Below 0 counts as 0.
    void setTimeSpeed(float speed);
    float getTimeSpeed() const { return speed_; }

    // The last frame of the file.
    int getDuration() const { return data_->duration; }
    int getCurrentFrame() const { return static_cast<int>(current_); }
    int getStartFrame() const { return start_; }
    int getEndFrame() const { return end_; }
    // Called each time a range played once reaches its end frame; replaces any earlier one.
    void setLastFrameCallFunc(std::function<void()> callback);
    void clearLastFrameCallFunc() { lastFrameCallback_ = nullptr; }

    const std::string& getLayoutFile() const { return data_->file; }

    // Finds the nearest root of this file in the target's subtree (the target first, then
    // breadth-first) and binds the tracks to its nodes; the frame shows at once if a play call
    // came before the run.
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }

protected:
    explicit ActionTimeline(std::shared_ptr<const LayoutData> data);

private:
    struct Binding {
        RefPtr<Node> node;
        const LayoutData::Track* track = nullptr;
        float applied[3] = {0, 0, 0};
        bool hasApplied = false;
    };

    void bind(Node* target);
    // Sets the tracks' values at the current frame: all of them when forced (a jump), otherwise
    // only those whose value moved since they last set it, so a property the game changes while
    // its track holds still keeps the game's value.
    void apply(bool force);
    int clampFrame(int frame, const char* what) const;

    std::shared_ptr<const LayoutData> data_;
    std::vector<Binding> bindings_;
    float current_ = 0; // fractional frame
    int start_ = 0;
    int end_ = 0;
    float speed_ = 1;
    bool loop_ = false;
    bool playing_ = false;
    bool asked_ = false;    // a play or goto call came: until then the nodes are left alone
    bool finished_ = false; // a range played once reached its end
    std::function<void()> lastFrameCallback_;
};

} // namespace engine
