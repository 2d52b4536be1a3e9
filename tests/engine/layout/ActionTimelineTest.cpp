/*
 * Plays timelines over small layouts held in strings and reads the moved nodes back. The loader
 * gets one file name for both the tree and its timeline, and that shared name is how a running
 * timeline finds its tree. A typical test adds the tree to the running scene, runs the timeline on
 * a node, picks a range and steps whole frames. At speed 1 one step is one timeline frame, so step
 * counts and expected positions compare directly. The easing cases jump to a frame instead of
 * stepping.
 */
#include "support/HeadlessTest.h"

#include "engine/base/RefPtr.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <string>

using namespace engine;

namespace {

// "box" moves one point in x per frame from frame 0 to 340, so its x tells the frame shown;
// "star" and "flag" have tracks that start later. The file's own values differ from every
// keyframe, so a timeline that touched them would show.
const char* const kRunner = R"({
  "format": "vantu-layout", "version": 1,
  "root": {"type": "Node", "name": "root", "children": [
    {"type": "Node", "name": "box", "position": [-50, -50]},
    {"type": "Node", "name": "holder", "children": [
      {"type": "Node", "name": "star", "scale": 7}
    ]},
    {"type": "Node", "name": "flag", "visible": false}
  ]},
  "timeline": {"duration": 340, "tracks": [
    {"node": "box", "property": "position",
     "keyframes": [{"frame": 0, "value": [0, 0]}, {"frame": 340, "value": [340, 680]}]},
    {"node": "holder/star", "property": "scale",
     "keyframes": [{"frame": 60, "value": 0}, {"frame": 90, "value": [3, 6]}]},
    {"node": "flag", "property": "visible",
     "keyframes": [{"frame": 0, "value": true}, {"frame": 100, "value": false}]}
  ]}
})";

class Timeline : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        scene_ = Scene::create();
        director()->runWithScene(scene_);
        stepFrames(1);
    }

    // A fresh tree of the text, added to the running scene (or to parent).
    Node* load(const char* text = kRunner, Node* parent = nullptr) {
        // The name has to match the one timeline() passes below: a timeline binds to a root of its
        // own file, and a different name here would leave it with nothing to move.
        Node* root = LayoutLoader::createNodeFromText(text, "runner.csb");
        // An ASSERT needs a function returning void, so a null tree is recorded here without
        // ending the test.
        EXPECT_NE(root, nullptr);
        (parent ? parent : scene_)->addChild(root);
        return root;
    }

    ActionTimeline* timeline(const char* text = kRunner) {
        ActionTimeline* made = LayoutLoader::createTimelineFromText(text, "runner.csb");
        EXPECT_NE(made, nullptr);
        return made;
    }

    static float boxX(Node* root) { return root->getChildByName("box")->getPositionX(); }
    static Node* star(Node* root) { return root->getChildByName("holder")->getChildByName("star"); }

    Scene* scene_ = nullptr;
};

} // namespace

TEST_F(Timeline, PlaysARangeOnceAndHoldsItsLastFrame) {
    Node* root = load();
    ActionTimeline* action = timeline();
    root->runAction(action);
    int ends = 0;
    action->setLastFrameCallFunc([&ends] { ++ends; });
    action->gotoFrameAndPlay(0, 60, false);
    EXPECT_FLOAT_EQ(boxX(root), 0) << "the current frame shows at the play call";

    // Inside the range a small tolerance absorbs the summing of frame times. The last frame is
    // compared exactly, because the range ends on frame 60 itself and not slightly past it.
    stepFrames(30);
    EXPECT_NEAR(boxX(root), 30, 0.01);
    EXPECT_TRUE(action->isPlaying());
    stepFrames(30);
    EXPECT_FLOAT_EQ(boxX(root), 60);
    EXPECT_FALSE(action->isPlaying());
    EXPECT_EQ(action->getCurrentFrame(), 60);
    EXPECT_EQ(ends, 1);

    stepFrames(120);
    EXPECT_FLOAT_EQ(boxX(root), 60) << "a range played once stays on its last frame";
    EXPECT_EQ(ends, 1) << "the last-frame callback runs once per play";
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u) << "a timeline never finishes by itself";

    // An ended range differs from a paused one: resume continues after pause or gotoFrameAndPause,
    // but has nothing to continue here.
    action->resume();
    stepFrames(10);
    EXPECT_FLOAT_EQ(boxX(root), 60) << "resume does not restart an ended range";

    action->gotoFrameAndPlay(50, 60, false);
    stepFrames(20);
    EXPECT_EQ(ends, 2) << "a second play ends a second time";
}

TEST_F(Timeline, PlaysFromACurrentFrameBeforeTheRangeThenLoopsTheRange) {
    Node* root = load();
    ActionTimeline* action = timeline();
    root->runAction(action);
    int ends = 0;
    action->setLastFrameCallFunc([&ends] { ++ends; });
    // The arguments are start, end, current frame and loop. The current frame may lie before the
    // start: playing runs from 0 through the whole lead-in, and the wrap goes back to 235.
    action->gotoFrameAndPlay(235, 340, 0, true); // the main menu: 0..340 once, then 235..340
    EXPECT_EQ(action->getStartFrame(), 235);
    EXPECT_EQ(action->getEndFrame(), 340);

    struct Check {
        int frames; // stepped since the play call
        float x;    // the frame shown
    };
    // The first pass takes 340 steps and each later loop 340 - 235 = 105. After 400 steps the
    // timeline is 60 into a loop, 235 + 60 = 295; 445 and 550 are whole loops after 340 and show
    // 235 again; 600 is 50 past 550 and gives 285.
    const Check checks[] = {{100, 100}, {339, 339}, {340, 235}, {400, 295},
                            {445, 235}, {550, 235}, {600, 285}};
    int stepped = 0;
    for (const Check& check : checks) {
        // The rows hold totals since the play call, so just the difference is stepped and the rows
        // have to be in ascending order.
        stepFrames(check.frames - stepped);
        stepped = check.frames;
        EXPECT_NEAR(boxX(root), check.x, 0.05) << "after " << check.frames << " frames";
    }
    EXPECT_TRUE(action->isPlaying());
    EXPECT_EQ(ends, 0) << "a looping play has no last frame";
}

TEST_F(Timeline, LoopsFromACurrentFrameInsideTheRangeBackToTheRangesStart) {
    Node* root = load();
    ActionTimeline* action = timeline();
    root->runAction(action);
    // From 150 the end lies 50 steps away. After 49 the box is at 199, and the 50th step reaches
    // 200, which a loop shows as frame 100; 60 more steps from there give 160.
    action->gotoFrameAndPlay(100, 200, 150, true);
    stepFrames(49);
    EXPECT_NEAR(boxX(root), 199, 0.05);
    stepFrames(1);
    EXPECT_NEAR(boxX(root), 100, 0.05) << "the loop wraps to the range's start, not to 150";
    stepFrames(60);
    EXPECT_NEAR(boxX(root), 160, 0.05);
}

TEST_F(Timeline, TimeSpeedScalesTheFrameRate) {
    Node* root = load();
    ActionTimeline* action = timeline();
    root->runAction(action);
    EXPECT_FLOAT_EQ(action->getTimeSpeed(), 1);
    action->setTimeSpeed(action->getTimeSpeed() * 2); // the toast doubles it per call
    action->gotoFrameAndPlay(0, 120, false);
    stepFrames(30);
    EXPECT_NEAR(boxX(root), 60, 0.05);
    stepFrames(30);
    EXPECT_FLOAT_EQ(boxX(root), 120);
    EXPECT_FALSE(action->isPlaying()) << "twice the speed, half the time";

    // Setting the speed replaces the earlier factor of 2. Thirty steps at 0.25 give frame 7.5,
    // where a product of the two would give 15.
    action->setTimeSpeed(0.25f);
    action->gotoFrameAndPlay(0, 120, false);
    stepFrames(30);
    EXPECT_NEAR(boxX(root), 7.5, 0.05) << "fractional frames interpolate";
}

TEST_F(Timeline, PausesAndResumesWhereItStopped) {
    Node* root = load();
    ActionTimeline* action = timeline();
    root->runAction(action);
    action->gotoFrameAndPlay(0, false);
    EXPECT_EQ(action->getEndFrame(), 340) << "without an end frame it plays to the duration";
    stepFrames(20);
    action->pause();
    EXPECT_FALSE(action->isPlaying());
    stepFrames(50);
    EXPECT_NEAR(boxX(root), 20, 0.05);
    action->resume();
    stepFrames(10);
    EXPECT_NEAR(boxX(root), 30, 0.05);

    // The jump shows its frame at once, with no step, and leaves the timeline stopped but
    // resumable, so ten steps after resume it has moved on from 200 to 210.
    action->gotoFrameAndPause(200);
    EXPECT_FLOAT_EQ(boxX(root), 200);
    stepFrames(10);
    EXPECT_FLOAT_EQ(boxX(root), 200);
    action->resume();
    stepFrames(10);
    EXPECT_NEAR(boxX(root), 210, 0.05);
}

TEST_F(Timeline, RunWithoutAPlayCallChangesNothing) {
    Node* root = load();
    ActionTimeline* action = timeline();
    root->runAction(action); // the overlay's timeline waits for a range
    // A running timeline with no range must not even write frame 0. That would put the box at 0,0,
    // the star at scale 0 and the flag visible, all unlike the file's values checked below.
    stepFrames(120);
    EXPECT_EQ(root->getChildByName("box")->getPosition(), Vec2(-50, -50));
    EXPECT_FLOAT_EQ(star(root)->getScale(), 7);
    EXPECT_FALSE(root->getChildByName("flag")->isVisible());
    EXPECT_FALSE(action->isPlaying());

    action->pause();
    action->resume();
    stepFrames(10);
    EXPECT_EQ(root->getChildByName("box")->getPosition(), Vec2(-50, -50))
        << "resume without a play plays nothing";
}

TEST_F(Timeline, APlayCallBeforeTheRunShowsWhenTheRunStarts) {
    Node* root = load();
    ActionTimeline* action = timeline();
    action->setTimeSpeed(0.1f); // the clouds: speed and range set, then run
    // No nodes are bound before runAction, so the play call just sets the range and the box keeps
    // its file position. The run itself then shows frame 0, without a step.
    action->gotoFrameAndPlay(0, true);
    EXPECT_EQ(root->getChildByName("box")->getPosition(), Vec2(-50, -50));
    root->runAction(action);
    EXPECT_FLOAT_EQ(boxX(root), 0);
    stepFrames(100);
    EXPECT_NEAR(boxX(root), 10, 0.05);
}

TEST_F(Timeline, RunsOnAnAncestorOfTheLoadedRoot) {
    Node* layer = Node::create();
    scene_->addChild(layer);
    Node* sky = Node::create();
    layer->addChild(Node::create());
    layer->addChild(sky);
    Node* root = load(kRunner, sky); // the clouds hang under a child of the district's layout

    ActionTimeline* action = timeline();
    layer->runAction(action);
    action->gotoFrameAndPlay(0, 340, false);
    stepFrames(30);
    EXPECT_NEAR(boxX(root), 30, 0.05);
    EXPECT_EQ(layer->getNumberOfRunningActions(), 1u);
}

TEST_F(Timeline, BindsTheNearestRootOfItsOwnFile) {
    const char* other = R"({"format": "vantu-layout", "version": 1,
      "root": {"type": "Node", "children": [{"type": "Node", "name": "box"}]},
      "timeline": {"duration": 10, "tracks": [{"node": "box", "property": "rotation",
        "keyframes": [{"frame": 0, "value": 90}]}]}})";
    // The deeper root, far, ends up two levels below the layer, stranger and near one level. A
    // search that went down the first child before its siblings would meet far first, and one that
    // took any layout root on the nearest level would stop at stranger.
    Node* layer = Node::create();
    scene_->addChild(layer);
    Node* deep = Node::create();
    layer->addChild(deep);
    Node* far = load(kRunner, deep);
    Node* stranger = LayoutLoader::createNodeFromText(other, "other.csb");
    layer->addChild(stranger);
    Node* near = load(kRunner, layer);

    ActionTimeline* action = timeline();
    layer->runAction(action);
    action->gotoFrameAndPlay(0, 340, false);
    stepFrames(10);
    EXPECT_NEAR(boxX(near), 10, 0.05);
    EXPECT_FLOAT_EQ(boxX(far), -50) << "the deeper root of the same file is left alone";
    EXPECT_FLOAT_EQ(stranger->getChildByName("box")->getRotation(), 0)
        << "a root of another file is not ours";
}

TEST_F(Timeline, SeveralTimelinesRunOnOneRoot) {
    Node* root = load();
    ActionTimeline* opening = timeline();
    root->runAction(opening);
    opening->gotoFrameAndPlay(0, 50, false);
    stepFrames(60);
    ASSERT_FALSE(opening->isPlaying());

    // Each star is a new timeline of the same file on the same root.
    ActionTimeline* starAnimation = timeline();
    root->runAction(starAnimation);
    starAnimation->setTimeSpeed(0.5f);
    // The lead-in from 0 to 60 is played as well. At half speed 150 steps reach frame 75, midway
    // between the star's keyframes at 60 and 90, so its scale is half of 3 and 6; 30 more steps
    // reach frame 90.
    starAnimation->gotoFrameAndPlay(60, 90, 0, false);
    EXPECT_EQ(root->getNumberOfRunningActions(), 2u);
    EXPECT_FLOAT_EQ(star(root)->getScaleX(), 0);
    stepFrames(150); // frame 75: halfway through the star's growth
    EXPECT_NEAR(star(root)->getScaleX(), 1.5, 0.01);
    EXPECT_NEAR(star(root)->getScaleY(), 3, 0.01);
    EXPECT_FLOAT_EQ(boxX(root), 75) << "the newer timeline moves the box as well";
    stepFrames(30);
    EXPECT_FLOAT_EQ(star(root)->getScaleY(), 6);
    EXPECT_FALSE(starAnimation->isPlaying());
}

TEST_F(Timeline, AValueTheGameChangesWhileItsTrackHoldsStillIsKept) {
    Node* root = load();
    ActionTimeline* action = timeline();
    root->runAction(action);
    action->gotoFrameAndPlay(0, 340, false);
    stepFrames(10);
    Node* flag = root->getChildByName("flag");
    ASSERT_TRUE(flag->isVisible());
    flag->setVisible(false); // the toast hides its ornament while the range plays on
    // From frame 10 to 60 the track's value stays true. Writing it again on each step would undo
    // the game's change, so a held value has to be left alone.
    stepFrames(50);
    EXPECT_FALSE(flag->isVisible());
    stepFrames(60);
    EXPECT_FALSE(flag->isVisible()) << "frame 100's keyframe says hidden anyway";
}

TEST_F(Timeline, SkipsATrackWhoseNodeIsGoneWithOneLogLine) {
    Node* root = load();
    // The star is removed before the timeline runs, because the names are looked up during
    // runAction; the log line is counted before a play call or a step.
    root->getChildByName("holder")->removeAllChildren();
    ActionTimeline* action = timeline();
    root->runAction(action);
    EXPECT_EQ(countLogged("holder/star"), 1);
    action->gotoFrameAndPlay(0, 340, false);
    stepFrames(10);
    EXPECT_NEAR(boxX(root), 10, 0.05) << "the other tracks still play";
}

TEST_F(Timeline, WithoutAMatchingRootItMovesNothingAndSaysSo) {
    Node* lonely = Node::create();
    scene_->addChild(lonely);
    ActionTimeline* action = timeline();
    lonely->runAction(action);
    EXPECT_EQ(countLogged("no layout of that file"), 1);
    action->gotoFrameAndPlay(0, 340, true);
    stepFrames(10);
    // The play state does not depend on having nodes: the range keeps running with nothing to
    // move.
    EXPECT_TRUE(action->isPlaying());
}

TEST_F(Timeline, StoppingItReleasesTheNodesItMoved) {
    // Both references keep the nodes alive after they leave their parents, so the root can still
    // be searched once the scene has let it go.
    RefPtr<Node> root = load();
    RefPtr<Node> box = root->getChildByName("box");
    ActionTimeline* action = timeline();
    root->runAction(action);
    action->gotoFrameAndPlay(0, 340, true);
    stepFrames(2);
    root->removeFromParent(); // cleanup stops the timeline
    // The parent holds the box too, so it has to let go before the count can fall to 1. A timeline
    // that still held the box would make it 2.
    root->getChildByName("box")->removeFromParent();
    stepFrames(1);
    EXPECT_EQ(box->getReferenceCount(), 1u) << "only this test holds the box now";
}

TEST_F(Timeline, ClampsFramesOutsideTheFile) {
    Node* root = load();
    ActionTimeline* action = timeline();
    root->runAction(action);
    action->gotoFrameAndPlay(300, 900, 20, false);
    EXPECT_EQ(action->getEndFrame(), 340);
    EXPECT_EQ(countLogged("outside 0..340"), 1);
    // An end before the start is raised to the start, so the range is the single frame 200. The
    // duration belongs to the file and does not follow the range.
    action->gotoFrameAndPlay(200, 100, 150, false);
    EXPECT_EQ(action->getEndFrame(), 200);
    EXPECT_EQ(action->getDuration(), 340);
}

namespace {

// Keyframes at 0 and 10 with the given ease; the value at frame 5 against the ends.
struct Interpolation {
    const char* property;
    const char* from;
    const char* to;
    const char* ease;
    float expected[3]; // read back at frame 5 (components the property has)
};

// Puts the ease on the first keyframe, since a segment takes the ease of the keyframe it starts
// from. The duration of 20 leaves ten frames after the last keyframe, where the end value must
// hold.
std::string interpolationLayout(const Interpolation& c) {
    return std::string(R"({"format": "vantu-layout", "version": 1,
      "root": {"type": "Node", "children": [{"type": "Node", "name": "n"}]},
      "timeline": {"duration": 20, "tracks": [{"node": "n", "property": ")") +
           c.property + R"(", "keyframes": [{"frame": 0, "value": )" + c.from + R"(, "ease": ")" +
           c.ease + R"("}, {"frame": 10, "value": )" + c.to + "}]}]}}";
}

// Writes just the components the property has and leaves the others as the caller set them, which
// the test relies on for its zeros. A name outside the compared ones is read as a colour.
void readBack(const Node* n, const std::string& property, float out[3]) {
    if (property == "position") {
        out[0] = n->getPositionX();
        out[1] = n->getPositionY();
    } else if (property == "scale") {
        out[0] = n->getScaleX();
        out[1] = n->getScaleY();
    } else if (property == "rotation") {
        out[0] = n->getRotation();
    } else if (property == "opacity") {
        out[0] = n->getOpacity();
    } else if (property == "visible") {
        out[0] = n->isVisible() ? 1 : 0;
    } else {
        out[0] = n->getColor().r;
        out[1] = n->getColor().g;
        out[2] = n->getColor().b;
    }
}

} // namespace

TEST_F(Timeline, InterpolatesEachPropertyByTheEaseOfTheSegmentsStart) {
    // Frame 5 is half of the segment. There "in" gives 0.5 * 0.5 = 0.25 and "out" gives 1 - 0.25 =
    // 0.75, so scale 1 to 3 with "in" is 1 + 2 * 0.25 = 1.5. A single scale number sets both axes.
    // Rotation goes the long way, from 0 to 350 through 175. Opacity and colour round 127.5 to
    // 128. Visibility does not blend: it keeps the start value until the next keyframe.
    const Interpolation cases[] = {
        {"position", "[0, 100]", "[100, 300]", "linear", {50, 200, 0}},
        {"position", "[0, 100]", "[100, 300]", "step", {0, 100, 0}},
        {"position", "[0, 0]", "[100, 100]", "in", {25, 25, 0}},
        {"position", "[0, 0]", "[100, 100]", "out", {75, 75, 0}},
        {"position", "[0, 0]", "[100, 100]", "inOut", {50, 50, 0}},
        {"scale", "1", "[2, 3]", "linear", {1.5f, 2, 0}},
        {"scale", "1", "3", "in", {1.5f, 1.5f, 0}},
        {"rotation", "0", "350", "linear", {175, 0, 0}},
        {"rotation", "0", "100", "step", {0, 0, 0}},
        {"opacity", "255", "0", "linear", {128, 0, 0}},
        {"opacity", "0", "200", "in", {50, 0, 0}},
        {"visible", "true", "false", "linear", {1, 0, 0}},
        {"colour", "[0, 100, 255]", "[255, 100, 0]", "linear", {128, 100, 128}},
        {"colour", "[0, 0, 0]", "[200, 200, 200]", "step", {0, 0, 0}},
    };
    for (const Interpolation& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + c.ease);
        std::string text = interpolationLayout(c);
        Node* root = LayoutLoader::createNodeFromText(text, "ease.csb");
        ASSERT_NE(root, nullptr);
        scene_->addChild(root);
        ActionTimeline* action = LayoutLoader::createTimelineFromText(text, "ease.csb");
        ASSERT_NE(action, nullptr);
        root->runAction(action);
        action->gotoFrameAndPause(5);
        float got[3] = {0, 0, 0};
        readBack(root->getChildByName("n"), c.property, got);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(got[i], c.expected[i], 1e-3) << "component " << i;
        }
        // Ends hold: the last value from its keyframe on, the first value before it.
        action->gotoFrameAndPause(20);
        float last[3] = {0, 0, 0};
        readBack(root->getChildByName("n"), c.property, last);
        // Frame 10 is the last keyframe and is reached by going back from 20, so this also covers
        // a jump to an earlier frame.
        action->gotoFrameAndPause(10);
        float atKey[3] = {0, 0, 0};
        readBack(root->getChildByName("n"), c.property, atKey);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(last[i], atKey[i]);
        }
        root->removeFromParent();
    }
}

TEST_F(Timeline, BeforeTheFirstKeyframeTheFirstValueHolds) {
    Node* root = load();
    ActionTimeline* action = timeline();
    root->runAction(action);
    action->gotoFrameAndPlay(0, 100, false);
    EXPECT_FLOAT_EQ(star(root)->getScale(), 0) << "the star's track starts at frame 60";
    stepFrames(59);
    EXPECT_FLOAT_EQ(star(root)->getScale(), 0);
    // 59 + 16 = 75 steps, halfway from 60 to 90, so x is half of 3. The two axes differ by now,
    // which is why the x scale is read alone.
    stepFrames(16);
    EXPECT_NEAR(star(root)->getScaleX(), 1.5, 0.01);
}
