// The rider that plays itself (--autopilot): after every frame it looks at the running scene,
// asks the road planner for the safest way through the road ahead and sends that plan's input
// for the next frame as a key press (space, up, down), through the same input queue, pause
// filter and touch gate as a player's keys. A safe plan is followed while the rider moves as
// predicted and nothing is placed, recycled or collected; otherwise the road is searched again.
// In a window, frames of uneven length carry the rider's moves (timed in seconds) ahead of or
// behind the road (scrolled in points a frame): the rider's tables step frames of the length the
// last frames typically had (a loaded machine gives 50 a second rather than 60), and a plan keeps
// clear of every hit area by the road of kDriftFrames frames, and sends no input the rider would
// miss were it that many frames ahead, while such a plan exists. A stall longer than that in the
// middle of a move may leave no way on; the log says so apart from a road with no way through.
// Between segments it presses what a run needs to go on: the forward button of the stop's
// completion overlay and, on the map that opens, the pin of the next stop. After a crash, a fall or
// a district's end it stops and leaves the screen as it is.
#pragma once

#include "autopilot/RiderModel.h"
#include "autopilot/RiderTracker.h"
#include "autopilot/RoadPlanner.h"
#include "autopilot/RoadSnapshot.h"

#include "engine/events/InputEvent.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Node;
}
class GamePlay;
class VantuMan;

class Autopilot {
public:
    // Frames an overlay or map is left to settle before its button is pressed, and between
    // presses that changed nothing.
    static constexpr int kPressDelayFrames = 150;
    // A safe plan is followed this many frames at most before the road is searched again.
    static constexpr int kReplanFrames = 30;
    // Frames by which the rider may run ahead of or behind a plan once frames are uneven: a
    // 1/20 s stall steps its move three frames' worth while the road scrolls one.
    static constexpr int kDriftFrames = 2;
    // Frames whose lengths give the length the next ones will typically have.
    static constexpr int kFrameTimeSamples = 32;

    Autopilot();
    ~Autopilot();

    // Call after each frame: appends the input due at the start of the next frame.
    void afterFrame(std::vector<engine::InputEvent>& events);
    // Before it is dropped: appends the release of a touch it still holds (a tap's second half).
    void letGo(std::vector<engine::InputEvent>& events);

    // Bus stops arrived at so far.
    int getStopsReached() const { return stopsReached_; }
    // A crash, a fall or the district's end: nothing more is sent.
    bool isStopped() const { return stopped_; }
    // The plan behind the last input.
    const RoadPlanner::Plan& getLastPlan() const { return plan_; }
    // Frames whose plan found no way through.
    int getUnsafeFrames() const { return unsafeFrames_; }

    // The player's key for the input (Space, Up, Down), pressed and released, appended for the
    // next frame; nothing for NONE.
    static void send(RiderModel::Input input, std::vector<engine::InputEvent>& events);

private:
    void ride(GamePlay& run, std::vector<engine::InputEvent>& events);
    // True when it pressed or stopped; false while it lets an overlay settle.
    bool pressThroughResults(GamePlay& run, std::vector<engine::InputEvent>& events);
    void pressNextPin(engine::Node& map, std::vector<engine::InputEvent>& events);
    void tap(engine::Node& target, std::vector<engine::InputEvent>& events);
    void stop(const char* why);
    // The typical length of the last frames in seconds (the mean of the middle half of them, so
    // stalls and alternating lengths do not sway it); the director's frame interval until enough
    // frames were seen.
    float typicalFrameTime() const;

    std::unique_ptr<RiderModel> model_;
    const VantuMan* modelRider_ = nullptr;
    RiderTracker tracker_;
    RoadPlanner planner_;
    RoadSnapshot road_;
    RoadPlanner::Plan plan_;
    // Frames of plan_ carried out (0: none made for the frame just finished).
    int planFrame_ = 0;
    uint64_t planSignature_ = 0;
    const GamePlay* run_ = nullptr;
    // A touch held since the last frame, released in this one.
    bool touchHeld_ = false;
    engine::Vec2 touchAt_;
    int waitFrames_ = 0;
    bool countedStop_ = false;
    bool onMap_ = false;
    // The stop's forward button was pressed: the map it opens gets its next pin pressed.
    bool pressedForward_ = false;
    int stopsReached_ = 0;
    int unsafeFrames_ = 0;
    // The current stretch without a safe plan has been logged.
    bool warnedUnsafe_ = false;
    // A frame of this autopilot's ride lasted other than the model's frame time.
    bool unevenFrames_ = false;
    // The longest frame, in seconds, that carried the move going on further than plans allow
    // for (0: none since the rider last drove straight).
    float stalledMoveFrame_ = 0;
    // The lengths of the last frames ridden, in seconds, oldest overwritten first.
    std::array<float, kFrameTimeSamples> frameTimes_{};
    int frameTimeCount_ = 0;
    bool stopped_ = false;
};
