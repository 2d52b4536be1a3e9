/*
 * Follows one OwnerWatch through the ways its node can go: destroyed, replaced, cleared or lost to
 * a director reset. Each test holds the only reference to its node, so release() is the moment of
 * destruction. The dispatcher's listener count shows whether a watch has cleaned up after itself.
 */
#include "engine/net/OwnerWatch.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

class OwnerWatchTest : public HeadlessTest {
protected:
    // A node held only by the test (the frame drains the autorelease pool), so release()
    // destroys it.
    Node* makeNode() {
        Node* node = Node::create();
        // Without this reference the frame below would destroy the node when it drains the pool.
        node->retain();
        stepFrames(1);
        return node;
    }
    size_t listeners() const { return director()->getEventDispatcher()->listenerCount(); }
};

TEST_F(OwnerWatchTest, SeesTheNodeUntilItIsDestroyed) {
    Node* node = makeNode();
    OwnerWatch watch;
    watch.watch(node);
    EXPECT_EQ(watch.get(), node);
    EXPECT_FALSE(watch.isGone());

    node->release();
    EXPECT_TRUE(watch.isGone());
    EXPECT_EQ(watch.get(), nullptr);
}

TEST_F(OwnerWatchTest, WatchingNothingIsNeverGone) {
    OwnerWatch watch;
    EXPECT_FALSE(watch.isGone());
    EXPECT_EQ(watch.get(), nullptr);
    Node* node = makeNode();
    watch.watch(node);
    // Clearing has to come before the release, so that the node's end finds no watch on it.
    watch.watch(nullptr);
    node->release();
    EXPECT_FALSE(watch.isGone()) << "a cleared watch follows no node";
}

TEST_F(OwnerWatchTest, WatchingAnotherNodeForgetsTheFirst) {
    Node* first = makeNode();
    Node* second = makeNode();
    OwnerWatch watch;
    watch.watch(first);
    watch.watch(second);
    first->release();
    EXPECT_FALSE(watch.isGone());
    EXPECT_EQ(watch.get(), second);
    second->release();
    EXPECT_TRUE(watch.isGone());
}

TEST_F(OwnerWatchTest, LeavesNoListenerBehindWhenItEndsFirst) {
    Node* node = makeNode();
    const size_t before = listeners();
    {
        // The inner scope ends the watch while the node still lives.
        OwnerWatch watch;
        watch.watch(node);
        EXPECT_EQ(listeners(), before + 1);
    }
    EXPECT_EQ(listeners(), before);
    node->release(); // must not touch the ended watch
}

TEST_F(OwnerWatchTest, ADirectorResetCountsAsTheNodeGoing) {
    Node* node = makeNode();
    OwnerWatch watch;
    watch.watch(node);
    // The test still holds its reference here, so the watch reports gone although the node is not
    // yet destroyed.
    director()->reset();
    EXPECT_TRUE(watch.isGone());
    node->release();
}

} // namespace
