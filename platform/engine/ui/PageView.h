// Horizontal pages turned by a swipe: the level select's districts and the store's goods. Every
// Panel child is a page (in the order added), sized to the view and laid side by side; only the
// pages that overlap the view are drawn, and their widgets are touched only inside the view.
//
// A drag inside the view moves the pages with the finger. On release the view turns to the next
// or previous page when the drag went past a quarter of the page width or ended in a flick
// (at least kFlickSpeed points per second over the last kFlickWindow seconds), and springs
// back otherwise; it never goes past the first or the last page. A drag that starts on a button
// of a page turns pages too once it has gone kDragTakeover points sideways: the button then gets
// CANCELED. While disabled the view neither pages nor lets any widget on its pages be touched.
#pragma once

#include "engine/base/RefVector.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"

#include <functional>

namespace engine::ui {

class PageView : public Widget {
public:
    enum class EventType { TURNING };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    // Seconds a page turn (or spring back) takes; eased out.
    static constexpr float kScrollDuration = 0.3f;
    // Points per second, horizontally.
    static constexpr float kFlickSpeed = 1000;
    static constexpr float kFlickWindow = 0.1f;
    // Points a drag that began on a page's widget must go sideways before the pages follow it.
    static constexpr float kDragTakeover = 20;

    static PageView* create();
    ~PageView() override;

    bool init() override;

    // Adds the panel as the last page (retained); sizes it to the view.
    void addPage(Panel* page);
    // index is clamped to 0..page count.
    void insertPage(Panel* page, int index);
    void removePage(Panel* page);
    void removePageAtIndex(int index);
    void removeAllPages();
    const RefVector<Panel>& getPages() const;
    size_t getPageCount() const { return getPages().size(); }
    // Null for an index out of range.
    Panel* getItem(int index) const;

    // The page shown, or the one being turned to. -1 with no pages.
    int getCurrentPageIndex() const;
    // Jumps there at once (clamped to the pages there are).
    void setCurrentPageIndex(int index);
    // Turns there over kScrollDuration seconds (clamped to the pages there are).
    void scrollToPage(int index);
    bool isScrolling() const { return scrolling_; }

    // Replaces the callback. TURNING is reported once each time the view comes to rest on a
    // page other than the one it last rested on (after a swipe, scrollToPage or
    // setCurrentPageIndex).
    void addEventListener(EventCallback callback);

    // Also resizes every page.
    void setContentSize(const Size& size) override;

    // Panels become pages; anything else is an ordinary child placed by its own position.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;

    void visit(RenderQueue& queue, const AffineTransform& parentTransform,
               float parentGlobalZ) override;
    // A turn in progress ends on its page at once (its timer goes with the cleanup).
    void cleanup() override;

protected:
    PageView();

    void onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    bool interceptTouch(Widget* claimer, Touch* touch) override;
    void onInterceptedTouchMoved(Touch* touch) override;
    void onInterceptedTouchEnded(Touch* touch) override;
    void onInterceptedTouchCancelled(Touch* touch) override;
    bool confinesDescendantTouches() const override { return true; }

private:
    void adoptPage(Node* child, int index);
    // Drops pages that stopped being children behind the view's back.
    void syncPages() const;
    void layoutPages();
    void setOffset(float offset);
    float offsetOfPage(int index) const;
    float minOffset() const;

    void beginDrag(const Vec2& start);
    void dragTo(const Vec2& location);
    void endDrag(const Vec2& location);
    void springBack();
    void recordSample(float x);
    float releaseSpeed() const;

    void startScroll(int index);
    void stepScroll(float dt);
    void settle();

    mutable RefVector<Panel> pages_;
    int currentIndex_ = 0;
    int restingIndex_ = 0; // the page last reported (or first shown)
    float offset_ = 0;     // x of page 0's left edge in the view, <= 0
    EventCallback eventCallback_;

    bool dragging_ = false;
    float dragStartX_ = 0;
    float dragStartOffset_ = 0;
    struct Sample {
        double time = 0;
        float x = 0;
    };
    static constexpr int kSampleCount = 16;
    Sample samples_[kSampleCount];
    int sampleCount_ = 0; // samples written, the newest at (sampleCount_ - 1) % kSampleCount

    bool scrolling_ = false;
    float scrollFrom_ = 0, scrollTo_ = 0, scrollElapsed_ = 0;
};

} // namespace engine::ui
