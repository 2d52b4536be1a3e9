/*
 * Keeps a tree of retained children and turns it into draw calls, life cycle callbacks and
 * inherited look. Local changes only mark a cached matrix dirty or a child list unsorted; the work
 * is done when a transform is asked for or the tree is next walked. Opacity and colour go the
 * other way and are pushed down to the children at once. Timers, actions and listeners live in the
 * director's services under the node's pointer, so entering and leaving the running scene resumes
 * and pauses them there, and destruction removes them.
 */
#include "engine/scene/Node.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/ActionRunner.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Shared by all nodes and raised before use, so a later add or reorder gets a higher number and
// ties in local z fall to the newcomer.
unsigned long arrivalCounter = 0;
// One count for all trees: adding, detaching or reordering in any of them raises it, while moving,
// hiding or recolouring a node does not.
unsigned long treeVersionCounter = 0;
// Lives in the same key space as the callers' own timers, so another timer scheduled on the node
// under this text would take the place of the update timer.
const char* const kUpdateKey = "__update";
} // namespace

// Construction is in two steps because init() is virtual and may fail; callers must be ready for
// null.
Node* Node::create() {
    auto* node = new Node();
    if (node->init()) {
        return autoreleased(node);
    }
    delete node;
    return nullptr;
}

Node::Node() = default;

Node::~Node() {
    // Children outlive their parent only through other references; they must not point back.
    for (Node* child : children_) {
        child->parent_ = nullptr;
    }
    Director* director = Director::getInstance();
    // The timer from scheduleUpdate() captures a bare this, so it has to be gone before the memory
    // is.
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getActionRunner()->removeAllActionsFromTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

bool Node::init() {
    return true;
}

unsigned long Node::treeVersion() {
    return treeVersionCounter;
}

// --- transform --------------------------------------------------------------------------------

void Node::markTransformDirty() {
    transformDirty_ = true;
}

void Node::setPosition(const Vec2& position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

// The anchor is a fraction of the size, so a resize shifts the content around an unchanged
// position and the cached matrix goes stale.
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

// Goes through the virtual per-axis setters, so a subclass that overrides those also sees uniform
// scaling.
void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

// Rebuilds the matrix at most once per batch of changes. It is relative to the parent, so a moving
// ancestor does not make it stale. The reference returned is to the cache itself, whose contents
// change at the next rebuild.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        // Scale, then rotate clockwise (y up), then move the anchor point to the position.
        float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
        float cosine = rotation_ == 0 ? 1.0f : std::cos(radians);
        float sine = rotation_ == 0 ? 0.0f : std::sin(radians);
        AffineTransform t;
        t.a = cosine * scaleX_;
        // At 90 degrees and scale 1 the matrix has a = 0, b = -1, c = 1, d = 0, so the point (1,
        // 0) lands on (0, -1): a clockwise turn with y up.
        t.b = -sine * scaleX_;
        t.c = sine * scaleY_;
        t.d = cosine * scaleY_;
        Vec2 anchorPoints = getAnchorPointInPoints();
        // The anchor goes through the scaled rotation before it is subtracted. With size 100 x 50,
        // anchor (0.5, 0.5), position (200, 100), scale 2 and no rotation, the origin lands at
        // (200 - 100, 100 - 50) = (100, 50).
        t.tx = position_.x - (t.a * anchorPoints.x + t.c * anchorPoints.y);
        t.ty = position_.y - (t.b * anchorPoints.x + t.d * anchorPoints.y);
        transform_ = t;
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // Each ancestor multiplies from the left, so the node's own transform applies first and
        // the root's last. The product is not cached, and its cost grows with the depth.
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    // Covers this node's content size only; children that stick out of it are not counted.
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- tree -------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    addChildHelper(child, child->localZOrder_, child->tag_, child->name_);
}

void Node::addChild(Node* child, int localZOrder) {
    addChildHelper(child, localZOrder, child->tag_, child->name_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    addChildHelper(child, localZOrder, tag, child->name_);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChildHelper(child, localZOrder, child->tag_, name);
}

void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name) {
    assert(child && "addChild: the child is null");
    assert(child->parent_ == nullptr &&
           "addChild: the child already has a parent; call removeFromParent() on it first");
    // Asserts vanish when NDEBUG is defined, so this check then rejects the call and leaves the
    // tree as it was.
    if (!child || child->parent_) {
        ENGINE_ERROR("addChild: child is null or already has a parent");
        return;
    }
    children_.pushBack(child);
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++arrivalCounter;
    child->tag_ = tag;
    child->name_ = name;
    childrenNeedSort_ = true;
    ++treeVersionCounter;
    // Done before onEnter(), so the child enters with its inherited look in place. 255 is neutral
    // here, since x * 255 / 255 = x.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::kWhite);
    // Under a parent that is not running the child stays idle, and the parent's own onEnter()
    // reaches it later.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The order matters: the exit callbacks and cleanup run while the child still has its parent, so
// getParent() and getScene() work in them. The erase comes last because it gives up the list's
// reference, which may be the one keeping the child alive.
void Node::detachChild(Node* child, bool cleanup) {
    // visit() steps through children_ by index, so an erase during the walk would shift the later
    // siblings and could skip one.
    assert(visiting_ == 0 &&
           "removeChild while the tree is drawn; remove nodes from timers or actions instead");
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the timers and actions of a child that was running are merely paused, and
    // continue when it enters a running scene again.
    if (cleanup) {
        child->cleanup();
    }
    child->parent_ = nullptr;
    ++treeVersionCounter;
    children_.eraseObject(child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) {
        return;
    }
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Exit callbacks may change children_, so the loop runs over a copy. The parent check skips
    // those already removed by a callback; children added meanwhile stay.
    RefVector<Node> old = children_;
    for (Node* child : old) {
        if (child->parent_ == this) {
            detachChild(child, cleanup);
        }
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) {
        // This may drop the last reference to the node, so nothing here may touch members
        // afterwards.
        parent_->removeChild(this, cleanup);
    }
}

// Searches in the list's current order, so among children sharing a tag the one found can change
// once a sort has run.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) {
        return;
    }
    child->localZOrder_ = localZOrder;
    // A new number is given even when z stays the same: of siblings 1, 2 and 3 at z 0, reordering
    // the first to 0 makes it 4, and it is drawn last of them.
    child->orderOfArrival_ = ++arrivalCounter;
    childrenNeedSort_ = true;
    ++treeVersionCounter;
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        // Without siblings there is nothing to sort; addChild(child) picks the stored value up
        // later.
        localZOrder_ = z;
    }
}

void Node::sortAllChildren() {
    if (!childrenNeedSort_) {
        return;
    }
    // Sorted in place: this runs in the frame after every reorder. Order of arrival is unique
    // among siblings, so the order is total and the sort needs no stability.
    children_.sort([](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) {
            return a->localZOrder_ < b->localZOrder_;
        }
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenNeedSort_ = false;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_) {
        node = node->parent_;
    }
    // The root is the answer only if it is a Scene; a detached subtree gives null, and a scene
    // gives itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// Follows the same order as visit(), but hidden nodes and their subtrees are included. With
// children at z -1, 0 and 2, fn gets the one at -1, this node, then those at 0 and 2.
void Node::walkInDrawOrder(const std::function<void(Node*)>& fn) {
    sortAllChildren();
    size_t i = 0;
    for (; i < children_.size() && children_.at(i)->localZOrder_ < 0; ++i) {
        children_.at(i)->walkInDrawOrder(fn);
    }
    fn(this);
    for (; i < children_.size(); ++i) {
        children_.at(i)->walkInDrawOrder(fn);
    }
}

// --- look -------------------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    visible_ = visible;
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    uint8_t parentOpacity = parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so it cannot overflow, and the division rounds down: 128
    // under a parent at 128 gives 16384 / 255 = 64.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    onDisplayedColorChanged();
    // With cascading off the children are given 255 and show their own opacity, whatever this node
    // displays.
    uint8_t down = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (Node* child : children_) {
        child->updateDisplayedOpacity(down);
    }
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    Color3B parentColor =
        parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::kWhite;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Works per channel like opacity: 200 under a parent channel of 100 gives 20000 / 255 = 78.
    displayedColor_ = {static_cast<uint8_t>(color_.r * parentColor.r / 255),
                       static_cast<uint8_t>(color_.g * parentColor.g / 255),
                       static_cast<uint8_t>(color_.b * parentColor.b / 255)};
    onDisplayedColorChanged();
    Color3B down = cascadeColor_ ? displayedColor_ : Color3B::kWhite;
    for (Node* child : children_) {
        child->updateDisplayedColor(down);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    // This node's own displayed value comes out the same; the call is made to push the new choice
    // down the subtree.
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_
                                                           : Color3B::kWhite);
}

// --- life cycle -------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so an action or timer that a child's onEnter() starts on this
    // node is not added paused.
    running_ = true;
    resume();
    children_.forEach([](Node* child) { child->onEnter(); });
}

void Node::onEnterTransitionDidFinish() {
    children_.forEach([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    children_.forEach([](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    // Timers and actions are kept, so a later onEnter() can resume them; cleanup() is what drops
    // them.
    pause();
    running_ = false;
    children_.forEach([](Node* child) { child->onExit(); });
}

// Listeners are left registered here; they go in the destructor.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    children_.forEach([](Node* child) { child->cleanup(); });
}

// Affects this node alone: its children keep running unless they are paused as well.
void Node::pause() {
    Director* director = Director::getInstance();
    director->getScheduler()->pauseTarget(this);
    director->getActionRunner()->pauseTarget(this);
    director->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    Director* director = Director::getInstance();
    director->getScheduler()->resumeTarget(this);
    director->getActionRunner()->resumeTarget(this);
    director->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- actions ----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    assert(action && "runAction: the action is null");
    if (!action) {
        return nullptr;
    }
    // The last argument is the paused flag: an action started outside the running scene waits for
    // the resume() in onEnter().
    Director::getInstance()->getActionRunner()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionRunner()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance()->getActionRunner()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionRunner()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionRunner()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionRunner()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionRunner()->getNumberOfRunningActionsInTarget(this);
}

// --- timers -----------------------------------------------------------------------------------

void Node::schedule(const TimerCallback& callback, const std::string& key, float interval,
                    int repeat, float delay) {
    Director::getInstance()->getScheduler()->schedule(callback, this, interval, repeat, delay,
                                                      !running_, key);
}

void Node::scheduleOnce(const TimerCallback& callback, float delay, const std::string& key) {
    // A repeat of 0 means one firing, after the delay, so the interval of 0 plays no part.
    schedule(callback, key, 0, 0, delay);
}

void Node::scheduleUpdate() {
    schedule([this](float dt) { update(dt); }, kUpdateKey);
}

void Node::unscheduleUpdate() {
    unschedule(kUpdateKey);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::update(float) {}

// --- drawing ----------------------------------------------------------------------------------

void Node::visit(RenderQueue& queue, const AffineTransform& parentTransform, float parentGlobalZ) {
    // Skips the whole subtree, so a visible child of a hidden node is not drawn either.
    if (!visible_) {
        return;
    }
    ++visiting_;
    // The parent's product is handed down, so each visited node costs one multiplication instead
    // of a walk to the root.
    AffineTransform world = parentTransform * getNodeToParentTransform();
    // Zero means inherit, so under a parent at 5 a child left at 0 draws at 5 and one set to 2
    // draws at 2; a child cannot ask for 0 itself there.
    float globalZ = globalZOrder_ != 0 ? globalZOrder_ : parentGlobalZ;
    sortAllChildren();
    size_t i = 0;
    for (; i < children_.size() && children_.at(i)->localZOrder_ < 0; ++i) {
        children_.at(i)->visit(queue, world, globalZ);
    }
    // Children below z 0 are already queued at this point and the rest follow, which puts this
    // node's quads between them.
    draw(queue, world, globalZ);
    for (; i < children_.size(); ++i) {
        children_.at(i)->visit(queue, world, globalZ);
    }
    --visiting_;
}

void Node::draw(RenderQueue&, const AffineTransform&, float) {}

} // namespace engine
