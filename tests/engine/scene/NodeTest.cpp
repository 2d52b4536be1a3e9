/*
 * Checks the scene tree through small trees built in place: transforms, draw order, inherited
 * colour and opacity, lookup, reference counts and timers. Most cases need no running scene and
 * call the nodes directly, while the last one hands a scene to the director and steps a frame,
 * because the rule it checks concerns the draw walk. Draw order is read by collecting nodes from
 * walkInDrawOrder, and the child list is compared after such a walk. Two cases also guard costs
 * and lifetimes, by counting allocations over repeated walks and by comparing reference counts
 * with a value read beforehand.
 */
#include "engine/scene/Node.h"
#include "engine/base/RefVector.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessTest.h"

#include <vector>

using namespace engine;

namespace {
// The alias below gives the same fixture a suite name ending in DeathTest, which GoogleTest runs
// ahead of the other suites.
class NodeTest : public HeadlessTest {};
using NodeDeathTest = NodeTest;

// A node that, when drawn, takes another node out of the tree.
class RemovingWhenDrawn : public Node {
public:
    static RemovingWhenDrawn* create(Node* removed) {
        auto* node = new RemovingWhenDrawn();
        node->init();
        // A plain pointer that takes no reference, so the tree has to keep the removed node alive
        // until the draw.
        node->removed_ = removed;
        return autoreleased(node);
    }
    void draw(RenderQueue&, const AffineTransform&, float) override {
        removed_->removeFromParent();
    }

private:
    Node* removed_ = nullptr;
};

// Rotations go through floating-point sines and cosines, so points are compared within 1e-3 and
// not exactly.
bool near(const Vec2& a, const Vec2& b) {
    return a.fuzzyEquals(b, 1e-3f);
}
} // namespace

TEST_F(NodeTest, BoundingBoxIsTheTransformedContentInTheParentsSpace) {
    Node* node = Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 300);
    EXPECT_EQ(node->getBoundingBox(), Rect(150, 275, 100, 50));
    node->setScale(2);
    EXPECT_EQ(node->getBoundingBox(), Rect(100, 250, 200, 100));
    node->setScale(1);
    // A quarter turn about the centre (200, 300) swaps the sides: 50 wide and 100 high, so the
    // left edge is 200 - 25 = 175.
    node->setRotation(90);
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 175, 1e-3);
    EXPECT_NEAR(box.size.width, 50, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
}

TEST_F(NodeTest, RotationIsClockwiseInDegreesAndConversionsRoundTrip) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setPosition(100, 100);
    child->setPosition(10, 0);
    parent->setRotation(90);
    // A point to the right of the parent's origin turns downwards (clockwise, y up).
    EXPECT_TRUE(near(child->convertToWorldSpace({0, 0}), {100, 90}));
    EXPECT_TRUE(near(child->convertToNodeSpace({100, 90}), {0, 0}));
    Vec2 world(321, 123);
    EXPECT_TRUE(near(child->convertToWorldSpace(child->convertToNodeSpace(world)), world));
}

TEST_F(NodeTest, ChildrenDrawInLocalZOrderWithTiesInOrderOfAdding) {
    Node* root = Node::create();
    std::vector<Node*> made;
    for (int z : {2, -1, 0, 2, -1}) {
        Node* child = Node::create();
        root->addChild(child, z);
        made.push_back(child);
    }
    std::vector<Node*> order;
    root->walkInDrawOrder([&](Node* n) { order.push_back(n); });
    // Negative z comes before the parent itself, and zero or more after it. With z values 2, -1,
    // 0, 2, -1 that gives children 1 and 4, the root, then 2, 0 and 3.
    EXPECT_EQ(order, (std::vector<Node*>{made[1], made[4], root, made[2], made[0], made[3]}));
    root->reorderChild(made[0], 2); // moves after the other z-2 child
    order.clear();
    root->walkInDrawOrder([&](Node* n) { order.push_back(n); });
    EXPECT_EQ(order.back(), made[0]);
}

TEST_F(NodeTest, ManyChildrenAreResortedInPlaceHoldingOneReferenceEach) {
    Node* root = Node::create();
    std::vector<Node*> made;
    // 7 and 11 share no factor, so 11 successive indices hit each z from -5 to 5 once, in
    // scrambled order; 40 children leave three or four ties per z.
    auto zOf = [](int i) { return (i * 7) % 11 - 5; };
    for (int i = 0; i < 40; ++i) {
        Node* child = Node::create();
        root->addChild(child, zOf(i));
        made.push_back(child);
    }
    const unsigned references = made[0]->getReferenceCount();
    std::vector<Node*> expected;
    // Collecting by z and then by index builds the stable order independently of the sort under
    // test.
    for (int z = -5; z <= 5; ++z) {
        for (int i = 0; i < 40; ++i) {
            if (zOf(i) == z) {
                expected.push_back(made[i]);
            }
        }
    }
    // This walk comes before the list is compared, and it also keeps the first walk out of the
    // allocation count below.
    root->walkInDrawOrder([](Node*) {});
    EXPECT_EQ(std::vector<Node*>(root->getChildren().begin(), root->getChildren().end()), expected);
    for (Node* child : made) {
        EXPECT_EQ(child->getReferenceCount(), references);
    }

    // The run's pattern: one child moved every frame, then a walk; moved to the end of its z.
    long before = allocation_counter::newCalls();
    int walked = 0;
    for (int i = 0; i < 50; ++i) {
        root->reorderChild(made[i % 40], 5);
        root->walkInDrawOrder([&](Node*) { ++walked; });
    }
    EXPECT_EQ(allocation_counter::newCalls() - before, 0);
    // Each walk visits the 40 children and the root.
    EXPECT_EQ(walked, 50 * 41);
    // The 50 moves wrap around after 40, so children 0 to 9 move a second time and the last three
    // moves are 7, 8 and 9.
    std::vector<Node*> tail(root->getChildren().end() - 3, root->getChildren().end());
    EXPECT_EQ(tail, (std::vector<Node*>{made[7], made[8], made[9]}));
}

TEST_F(NodeTest, OpacityAndColourCascadeToChildren) {
    Node* parent = Node::create();
    Sprite* child = Sprite::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    // 128 * 128 / 255 is 64.25, shown as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setColor({255, 0, 128});
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128) << "a child added later inherits the opacity";
}

TEST_F(NodeTest, ChildLookupByTagAndName) {
    Node* root = Node::create();
    Node* a = Node::create();
    root->addChild(a, 0, 42);
    Node* b = Node::create();
    root->addChild(b, 0, "ok_button");
    EXPECT_EQ(root->getChildByTag(42), a);
    EXPECT_EQ(root->getChildByName("ok_button"), b);
    EXPECT_EQ(root->getChildByName("missing"), nullptr);
    root->removeChildByTag(42);
    EXPECT_EQ(root->getChildByTag(42), nullptr);
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(NodeTest, RetainingListHoldsOneReferencePerEntry) {
    Node* node = Node::create();
    unsigned base = node->getReferenceCount();
    {
        RefVector<Node> list;
        list.pushBack(node);
        list.pushBack(node);
        EXPECT_EQ(node->getReferenceCount(), base + 2);
        // Erasing by object drops one entry, not both, and gives back that entry's reference.
        list.eraseObject(node);
        EXPECT_EQ(node->getReferenceCount(), base + 1);
        EXPECT_EQ(list.count(node), 1u);
    }
    EXPECT_EQ(node->getReferenceCount(), base);

    // Entries removed while the list is walked: the walk finishes on its snapshot.
    RefVector<Node> list;
    for (int i = 0; i < 4; ++i) {
        list.pushBack(Node::create());
    }
    int visited = 0;
    // The first two calls empty the list: 4 entries become 2, then 0. The last two visits come
    // from the snapshot, and their eraseObject finds nothing to erase.
    list.forEach([&](Node* n) {
        ++visited;
        list.eraseObject(n);
        if (!list.empty()) {
            list.erase(list.size() - 1);
        }
    });
    EXPECT_EQ(visited, 4);
    EXPECT_TRUE(list.empty());
}

TEST_F(NodeTest, RemovingAChildWithCleanupStopsItsTimers) {
    Node* parent = Node::create();
    Node* child = Node::create();
    // The test's own reference keeps the child usable while it is out of the tree; the release at
    // the end balances it.
    child->retain();
    parent->addChild(child);
    child->schedule([](float) {}, "t");
    EXPECT_TRUE(child->isScheduled("t"));
    parent->removeChild(child, /*cleanup*/ false);
    EXPECT_TRUE(child->isScheduled("t"));
    parent->addChild(child);
    parent->removeChild(child, /*cleanup*/ true);
    EXPECT_FALSE(child->isScheduled("t"));
    child->release();
}

TEST_F(NodeDeathTest, RemovingANodeDuringTheDrawWalkStopsWithTheFix) {
    // This style runs the test again in a fresh process instead of continuing from a fork, so the
    // setup below is repeated there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Scene* scene = Scene::create();
    Node* coin = Node::create();
    // The remover is added first at the same z, so it draws while the coin is still in the tree.
    scene->addChild(RemovingWhenDrawn::create(coin));
    scene->addChild(coin);
    director()->runWithScene(scene);
    EXPECT_DEATH(stepFrames(1), "removeChild while the tree is drawn; remove nodes from timers or "
                                "actions instead");
}
