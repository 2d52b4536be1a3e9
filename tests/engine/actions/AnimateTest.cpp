/*
 * Plays frame animations on a sprite and checks which frame shows at a given time, how long an
 * animation lasts and what stays on screen once it ends or is stopped. The fixture gives the
 * sprite an original frame and keeps three others for the animations; after stepping, a test asks
 * for the index of the frame shown. Frames are compared by pointer, so a frame must be the very
 * same object to count as shown.
 */
#include "ActionsFixture.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/scene/Sprite.h"

#include <gmock/gmock.h>

#include <vector>

using namespace engine;
using ::testing::ElementsAreArray;

namespace {

// A sprite showing its own frame, and three animation frames (no texture needed: the frames
// are told apart by identity).
class AnimateTest : public ActionsFixture {
protected:
    // The base goes first: it records the live object count, which must not yet include the frames
    // and the sprite made here.
    void SetUp() override {
        ActionsFixture::SetUp();
        original_ = SpriteFrame::create(nullptr, Rect(0, 50, 20, 20));
        for (int i = 0; i < 3; ++i) {
            frames_.pushBack(SpriteFrame::create(nullptr, Rect(10.0f * i, 0, 10, 10)));
        }
        sprite_ = Sprite::createWithSpriteFrame(original_.get());
    }

    // The base goes last: it compares live objects with the starting count, so whatever this class
    // holds has to be released before it.
    void TearDown() override {
        manager_.removeAllActions();
        sprite_.reset();
        original_.reset();
        frames_.clear();
        ActionsFixture::TearDown();
    }

    // Index of the animation frame shown, -1 for the original, -2 for anything else.
    int shown() const {
        SpriteFrame* frame = sprite_->getSpriteFrame();
        if (frame == original_.get()) {
            return -1;
        }
        for (size_t i = 0; i < frames_.size(); ++i) {
            if (frames_.at(i) == frame) {
                return static_cast<int>(i);
            }
        }
        return -2;
    }

    RefPtr<SpriteFrame> original_;
    RefVector<SpriteFrame> frames_;
    RefPtr<Sprite> sprite_;
};

} // namespace

TEST_F(AnimateTest, SwitchesFramesAtEachBoundaryThroughEveryLoop) {
    // Two loops of three 0.1 s frames last 0.6 s, which is the twelve samples of 0.05 s taken
    // below.
    Animation* animation = Animation::createWithSpriteFrames(frames_, 0.1f, 2);
    run(Animate::create(animation), sprite_.get());
    std::vector<int> seen;
    for (int i = 0; i < 12; ++i) {
        step(0.05f);
        seen.push_back(shown());
    }
    // Frame k shows from k × 0.1 s; the last stays when the animation ends.
    EXPECT_THAT(seen, ElementsAreArray({0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2, 2}));
    EXPECT_EQ(running(sprite_.get()), 0u);
}

TEST_F(AnimateTest, PutsTheOriginalFrameBackOnlyWhenAsked) {
    const struct {
        const char* name;
        bool restore;
        float seconds; // the animation lasts 0.3 s
        int shownAfter;
    } cases[] = {
        {"ended, restoring", true, 0.3f, -1},
        {"ended, keeping", false, 0.3f, 2},
        {"stopped early, restoring", true, 0.15f, -1},
        {"stopped early, keeping", false, 0.15f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sprite is shared by the cases, and those that keep the last frame leave it changed.
        sprite_->setSpriteFrame(original_.get());
        Animation* animation = Animation::createWithSpriteFrames(frames_, 0.1f);
        animation->setRestoreOriginalFrame(c.restore);
        Animate* animate = run(Animate::create(animation), sprite_.get());
        // 0.15 s falls inside frame 1, which shows from 0.1 to 0.2 s; 0.3 s is exactly the end.
        step(c.seconds);
        // An action that ended by itself has been dropped by the manager and its pointer may be
        // stale, so it is used only while something still runs.
        if (running(sprite_.get()) > 0) {
            manager_.removeAction(animate);
        }
        EXPECT_EQ(shown(), c.shownAfter);
    }
}

TEST_F(AnimateTest, AnAnimationWithNoFramesEndsAtOnceAndChangesNothing) {
    Animate* animate = run(Animate::create(Animation::create()), sprite_.get());
    EXPECT_EQ(animate->getDuration(), 0);
    step(1 / 60.0f);
    EXPECT_EQ(running(sprite_.get()), 0u);
    EXPECT_EQ(shown(), -1);
}

TEST_F(AnimateTest, LastsFramesTimesDelayTimesLoops) {
    // Zero loops give no duration, while a negative count plays once: 3 × 0.1 s × 1 = 0.3 s.
    const struct {
        size_t frames;
        float delay;
        int loops;
        float duration;
    } cases[] = {{3, 0.1f, 2, 0.6f}, {3, 0.1f, 0, 0}, {3, 0.1f, -1, 0.3f}, {0, 0.1f, 5, 0}};
    for (const auto& c : cases) {
        // Copies the first c.frames entries, so a case can ask for three at most.
        std::vector<SpriteFrame*> frames(frames_.begin(), frames_.begin() + c.frames);
        Animation* animation = Animation::createWithSpriteFrames(frames, c.delay, c.loops);
        EXPECT_FLOAT_EQ(Animate::create(animation)->getDuration(), c.duration)
            << c.frames << " frames, " << c.loops << " loops";
    }
}

// A zero-length animation ends in its first step without flashing one of its frames.
TEST_F(AnimateTest, ZeroLoopsShowNoFrame) {
    run(Animate::create(Animation::createWithSpriteFrames(frames_, 0.1f, 0)), sprite_.get());
    step(0.1f);
    EXPECT_EQ(running(sprite_.get()), 0u);
    EXPECT_EQ(shown(), -1);
}

TEST_F(AnimateTest, RunsAgainFromTheFirstFrame) {
    Animation* animation = Animation::createWithSpriteFrames(frames_, 0.1f);
    // Held by the test, because the manager lets go when the first run ends.
    RefPtr<Animate> animate = Animate::create(animation);
    run(animate.get(), sprite_.get());
    step(0.1f, 3);
    EXPECT_EQ(shown(), 2);
    run(animate.get(), sprite_.get());
    // 0.05 s into the new run is frame 0 again, not the frame 2 left by the first.
    step(0.05f);
    EXPECT_EQ(shown(), 0);
}

// The default target is a plain node: there is no frame to switch, but the action still takes its
// full 0.3 s.
TEST_F(AnimateTest, OnANodeThatIsNotASpriteItOnlyWaits) {
    run(Animate::create(Animation::createWithSpriteFrames(frames_, 0.1f)));
    step(0.1f, 2);
    EXPECT_EQ(running(), 1u);
    step(0.1f);
    EXPECT_EQ(running(), 0u);
}
