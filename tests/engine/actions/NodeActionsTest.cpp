/*
 * Runs actions on nodes through the director's frames and checks how their life follows the
 * scene's. An action advances while its node is in the running scene, waits while the node is
 * outside, and is dropped when the node is removed with cleanup. Frames last 1/60 s, so 30 of them
 * make half a second.
 */
#include "support/HeadlessTest.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Actions run through Node::runAction in the director's frame.
class NodeActions : public HeadlessTest {
protected:
    Scene* startScene() {
        Scene* scene = Scene::create();
        director()->runWithScene(scene);
        stepFrames(1);
        return scene;
    }
};

} // namespace

TEST_F(NodeActions, RunOnlyWhileTheNodeIsInTheRunningScene) {
    Scene* scene = startScene();
    // Held by a reference because no parent owns the node during the first frames and again after
    // its removal.
    RefPtr<Node> node = Node::create();
    node->runAction(MoveBy::create(1, {60, 0}));
    stepFrames(10);
    EXPECT_EQ(node->getPositionX(), 0) << "a node outside the scene waits";

    scene->addChild(node.get());
    stepFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);

    scene->removeChild(node.get(), false); // leaves without cleanup: the action pauses
    stepFrames(10);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    scene->addChild(node.get());
    stepFrames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeActions, CleanupStopsTheNodesActions) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    bool fired = false;
    node->runAction(
        Sequence::create({DelayTime::create(0.5f), CallFunc::create([&fired] { fired = true; })}));
    stepFrames(10);
    // Keeps the node alive while it has no parent; the reference is given back once the scene
    // holds the node again.
    node->retain();
    scene->removeChild(node, true);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    scene->addChild(node);
    node->release();
    // Well past the 0.5 s delay, so a sequence that had survived the cleanup would have fired by
    // now.
    stepFrames(60);
    EXPECT_FALSE(fired);
}

TEST_F(NodeActions, RemoveSelfTakesTheNodeOutOfTheSceneAtItsMoment) {
    Scene* scene = startScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(Sequence::create({DelayTime::create(0.5f), RemoveSelf::create()}));
    // 29 frames fall short of 0.5 s; the next one ends the delay and removes the node within the
    // same frame.
    stepFrames(29);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    stepFrames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}
