/*
 * Feeds touches to a layer that recognises gestures and checks which tap, double tap, long tap or
 * swipe it reports. A recorder subclass turns the callbacks into short texts, so a test can
 * compare a whole sequence at once. Touches either go straight to the handlers under a driven
 * clock, which gives exact limits, or through the fixture's input helpers, which need touch turned
 * on first. The layer's millisecond reading is tested on its own at the end.
 */
#include "run/XTLayer.h"

#include "engine/base/Clock.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes down every gesture it is told of.
class GestureRecorder : public XTLayer {
public:
    static GestureRecorder* create() {
        auto* layer = new GestureRecorder();
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    void xtTapGesture(const Vec2&) override { gestures.push_back("tap"); }
    void xtDoubleTapGesture(const Vec2&) override { gestures.push_back("double"); }
    void xtLongTapGesture(const Vec2&) override { gestures.push_back("long"); }
    // Writes the direction as its number and the distance cut to whole points: "swipe 2 300" is
    // 300 points up. The numbers are 0 left, 1 right, 2 up and 3 down.
    void xtSwipeGesture(XTTouchDirection direction, float distance, float) override {
        gestures.push_back("swipe " + std::to_string(direction) + " " +
                           std::to_string(static_cast<int>(distance)));
    }

    // One touch from start to end, held for the given seconds (driven clock, exact).
    void touch(const Vec2& start, const Vec2& end, double seconds) {
        Touch* down = Touch::create(0, start);
        // Calls the handlers directly, so xtTouchEnabled isn't needed. The clock advances before
        // the move and the end are sent, so the whole duration follows the touch down.
        onTouchesBegan({down}, nullptr);
        Clock::advance(seconds);
        if (start != end) {
            Touch* move = Touch::create(0, end);
            onTouchesMoved({move}, nullptr);
        }
        Touch* up = Touch::create(0, end);
        onTouchesEnded({up}, nullptr);
    }

    std::vector<std::string> gestures;
};

class XTLayerTest : public HeadlessTest {
protected:
    GestureRecorder* showLayer() {
        Scene* scene = Scene::create();
        GestureRecorder* layer = GestureRecorder::create();
        scene->addChild(layer);
        // The first call in a test starts the director and later ones swap the scene, so a loop
        // can ask for a fresh layer each time.
        if (director()->getRunningScene())
            director()->replaceScene(scene);
        else
            director()->runWithScene(scene);
        stepFrames(1);
        return layer;
    }
};

// Rows sit on both sides of the limits: from 300 to 408 is 108 points and still a tap, to 409 is
// 109 and a swipe. A diagonal of 300 by 300 passes both lengths but has no longer axis, so it is a
// tap.
struct TouchCase {
    const char* what;
    Vec2 start, end;
    double seconds;
    const char* first; // the first gesture reported
};

// The design window is 1920 x 1080: 10 % is 192 points across and 108 points up.
const TouchCase kTouchCases[] = {
    {"a quick drag up", {960, 300}, {960, 600}, 0.1, "swipe 2 300"},
    {"a quick drag down", {960, 600}, {960, 300}, 0.1, "swipe 3 300"},
    {"a quick drag left", {1200, 500}, {700, 500}, 0.1, "swipe 0 500"},
    {"a quick drag right", {700, 500}, {1200, 500}, 0.1, "swipe 1 500"},
    {"exactly 10 % of the height", {960, 300}, {960, 408}, 0.1, "tap"},
    {"just over 10 % of the height", {960, 300}, {960, 409}, 0.1, "swipe 2 109"},
    {"exactly 10 % of the width", {700, 500}, {892, 500}, 0.1, "tap"},
    {"a drag taking exactly 500 ms", {960, 300}, {960, 600}, 0.5, "tap"},
    {"a drag taking 499 ms", {960, 300}, {960, 600}, 0.499, "swipe 2 300"},
    {"a slow long drag under 2 s", {960, 200}, {960, 900}, 1.5, "tap"},
    {"a diagonal with equal legs", {700, 300}, {1000, 600}, 0.1, "tap"},
    {"a touch held 2 s", {960, 540}, {960, 540}, 2.0, "long"},
    {"a touch held 1.999 s", {960, 540}, {960, 540}, 1.999, "tap"},
};

TEST_F(XTLayerTest, ClassifiesATouchBySwipeLengthDurationAndAxis) {
    for (const TouchCase& c : kTouchCases) {
        SCOPED_TRACE(c.what);
        GestureRecorder* layer = showLayer();
        layer->touch(c.start, c.end, c.seconds);
        // Ends the test before front() is called on an empty list, which would be undefined
        // behaviour.
        ASSERT_FALSE(layer->gestures.empty());
        EXPECT_EQ(layer->gestures.front(), c.first);
    }
}

TEST_F(XTLayerTest, AStillTapIsReportedAtOnceAndAgainWhenTheWindowCloses) {
    GestureRecorder* layer = showLayer();
    layer->xtTouchEnabled(true);
    tap({500, 500});
    EXPECT_EQ(layer->gestures, std::vector<std::string>({"tap"}));
    stepSeconds(0.2);
    EXPECT_EQ(layer->gestures, std::vector<std::string>({"tap", "tap"}));
}

TEST_F(XTLayerTest, TwoTapsInTheWindowAreOneTapAndOneDoubleTap) {
    GestureRecorder* layer = showLayer();
    layer->xtTouchEnabled(true);
    tap({500, 500});
    tap({500, 500});
    stepSeconds(0.2);
    EXPECT_EQ(layer->gestures, std::vector<std::string>({"tap", "double"}));
}

TEST_F(XTLayerTest, ThreeTapsInTheWindowReportOnlyTheFirst) {
    GestureRecorder* layer = showLayer();
    layer->xtTouchEnabled(true);
    touchDown({500, 500});
    touchUp({500, 500});
    stepFrames(1);
    // The three touches span 5 frames, about 0.083 s. When the window closes, three is neither one
    // tap nor two, so nothing is added.
    for (int i = 0; i < 2; ++i) {
        touchDown({500, 500});
        stepFrames(1);
        touchUp({500, 500});
        stepFrames(1);
    }
    stepSeconds(0.2);
    EXPECT_EQ(layer->gestures, std::vector<std::string>({"tap"}));
}

TEST_F(XTLayerTest, ATapWhoseFingerMovedALittleIsReportedOnce) {
    GestureRecorder* layer = showLayer();
    layer->xtTouchEnabled(true);
    touchDown({500, 500});
    stepFrames(1);
    // 10 across and 5 up stays far below the swipe limits of 192 and 108. Unlike a still tap, this
    // one isn't reported again when the window closes.
    touchMove({510, 505});
    stepFrames(1);
    touchUp({510, 505});
    stepSeconds(0.3);
    EXPECT_EQ(layer->gestures, std::vector<std::string>({"tap"}));
}

TEST_F(XTLayerTest, SwipesArriveThroughTheRealInputPathInEitherTouchMode) {
    for (auto mode : {Layer::TouchMode::ALL_AT_ONCE, Layer::TouchMode::ONE_BY_ONE}) {
        GestureRecorder* layer = showLayer();
        layer->xtTouchMode(mode);
        layer->xtTouchEnabled(true);
        swipe(Direction::UP, 300);
        swipe(Direction::DOWN, 300);
        EXPECT_EQ(layer->gestures, std::vector<std::string>({"swipe 2 300", "swipe 3 300"}))
            << "mode " << static_cast<int>(mode);
    }
}

TEST_F(XTLayerTest, WithTouchOffNothingIsReported) {
    GestureRecorder* layer = showLayer();
    layer->xtTouchEnabled(true);
    // Touch is turned on first so that the silence below comes from turning it off.
    layer->xtTouchEnabled(false);
    tap({500, 500});
    swipe(Direction::UP, 300);
    stepSeconds(0.3);
    EXPECT_TRUE(layer->gestures.empty());
    EXPECT_FALSE(layer->isTouchEnabled());
}

TEST_F(XTLayerTest, LeavingTheStageTurnsTouchOff) {
    GestureRecorder* layer = showLayer();
    // Keeps the layer alive once its scene is replaced, so its touch flag can still be read; the
    // release at the end balances it.
    layer->retain();
    layer->xtTouchEnabled(true);
    director()->replaceScene(Scene::create());
    stepFrames(2);
    EXPECT_FALSE(layer->isTouchEnabled());
    layer->release();
}

TEST(XTLayerClock, MillisecondsFollowTheWallClockAndWrapIn32Bits) {
    Clock::useDrivenTime(0);
    int32_t before = XTLayer::millisecondNow();
    Clock::advance(1.5);
    EXPECT_EQ(XTLayer::millisecondNow() - before, 1500);
    // 2^31 ms after the epoch the reading has wrapped to a negative number.
    Clock::useDrivenTime(2147484); // 2147484000 ms > INT32_MAX
    // 2147484000 is 352 past 2^31, so the reading wraps to -2147483648 + 352 = -2147483296.
    EXPECT_LT(XTLayer::millisecondNow(), 0);
    Clock::useDrivenTime();
}

} // namespace
