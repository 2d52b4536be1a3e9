// The base of everything in the scene graph: a transform (position of the anchor point in the
// parent's space, scale, rotation in degrees clockwise), a content size, children drawn in local
// z order, tags and names, visibility, cascading opacity and colour, and the node's timers and
// actions, which run only while the node is in the running scene.
#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"

#include <functional>
#include <string>

namespace engine {

class Action;
class Director;
class RenderQueue;
class Scene;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    ~Node() override;

    virtual bool init();

    // --- transform -------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    // Normalised anchor: (0,0) bottom-left of the content, (1,1) top-right.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale; assert-free when x and y differ (returns x).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, positive clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // The content rectangle under this node's own transform, as an axis-aligned box in the
    // parent's space.
    Rect getBoundingBox() const;
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point rather than the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // --- tree ------------------------------------------------------------------------------
    // Retains the child. A child already having a parent is a caller error.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Releases the child; cleanup also stops its actions and timers (and its children's).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);

    Node* getParent() const { return parent_; }
    const RefVector<Node>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    // First direct child with the tag or name, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T> T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    // Moves a child to a new local z; it goes after the children already at that z.
    virtual void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    // Where set (non-zero), draws this node's quads among all others by this value instead of by
    // tree order; children inherit it unless they set their own.
    void setGlobalZOrder(float z) { globalZOrder_ = z; }
    float getGlobalZOrder() const { return globalZOrder_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    // Free-form pointer for the game; not owned.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- look ------------------------------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // 0..255; multiplied down the tree.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeOpacityEnabled(bool enabled);
    void setCascadeColorEnabled(bool enabled);

    // --- life cycle --------------------------------------------------------------------------
    // Called when the node enters the running scene (children after the node). Overrides must
    // call the base.
    virtual void onEnter();
    // Called when a transition into this node's scene has ended, or at once without one.
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    // Called when the node leaves the running scene; its timers and actions pause.
    virtual void onExit();
    // Stops all actions and timers of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // The scene this node is in, or null.
    Scene* getScene() const;

    // --- actions ---------------------------------------------------------------------------
    // Starts the action on this node and returns it. Running an instance that is still running
    // restarts it from the beginning.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers ----------------------------------------------------------------------------
    using TimerCallback = std::function<void(float)>;
    // Fires callback every interval seconds (0: every frame), repeat + 1 times (repeat < 0:
    // forever), the first time after delay seconds. Scheduling a key again keeps one timer, in
    // its place, armed afresh with the new timing.
    void schedule(const TimerCallback& callback, const std::string& key, float interval = 0,
                  int repeat = -1, float delay = 0);
    void scheduleOnce(const TimerCallback& callback, float delay, const std::string& key);
    // Calls update(dt) every frame, among the node's other timers in scheduling order.
    void scheduleUpdate();
    void unscheduleUpdate();
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    virtual void update(float dt);

    // Pauses or resumes this node's timers, actions and scene-graph listeners.
    void pause();
    void resume();

    // --- drawing ---------------------------------------------------------------------------
    // Walks the subtree in draw order, emitting quads. parentTransform maps to world space.
    virtual void visit(RenderQueue& queue, const AffineTransform& parentTransform,
                       float parentGlobalZ);
    // Emits this node's own quads; the base draws nothing.
    virtual void draw(RenderQueue& queue, const AffineTransform& worldTransform, float globalZ);

    // Increases whenever any tree changes shape or order (listeners use it to re-sort).
    static unsigned long treeVersion();

    // Walks the subtree in draw order (children below z 0, the node, the rest).
    void walkInDrawOrder(const std::function<void(Node*)>& fn);

protected:
    Node();
    void sortAllChildren();
    void updateDisplayedOpacity(uint8_t parentOpacity);
    void updateDisplayedColor(const Color3B& parentColor);
    // Called when displayed opacity or colour changed, so subclasses refresh their vertices.
    virtual void onDisplayedColorChanged() {}
    void markTransformDirty();

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;

    RefVector<Node> children_;
    Node* parent_ = nullptr;
    int localZOrder_ = 0;
    unsigned long orderOfArrival_ = 0;
    float globalZOrder_ = 0;
    bool childrenNeedSort_ = false;

    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;

    bool visible_ = true;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = true, cascadeColor_ = true;

    bool running_ = false;
    // Counts visits in progress; a child removed mid-walk is caught by the assertion in
    // removeChild.
    int visiting_ = 0;

private:
    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name);
    void detachChild(Node* child, bool cleanup);
};

} // namespace engine
