/*
 * Keeps a row of panels whose place follows from one number, offset_, and moves that number by
 * finger or by timer. A touch, whether the view's own or one taken over from a widget, runs
 * through beginDrag, dragTo and endDrag; endDrag picks a target page and startScroll eases towards
 * it in stepScroll. currentIndex_ is the target as soon as a turn starts, while restingIndex_
 * follows in settle(), which reports the change. Code that moves pages or cuts a turn short must
 * keep these two indexes, offset_, the two state flags and the scroll timer in step.
 */
#include "engine/ui/PageView.h"

#include "engine/base/Clock.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
const char* const kScrollKey = "__pageview_scroll";
// Rounding in the summed frame times must not cost a turn a whole extra frame.
constexpr float kTimeSlack = 1e-4f;
} // namespace

PageView::PageView() = default;

PageView::~PageView() = default;

PageView* PageView::create() {
    auto* view = new PageView();
    if (view->init()) {
        return autoreleased(view);
    }
    delete view;
    return nullptr;
}

bool PageView::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

// --- pages ------------------------------------------------------------------------------------

void PageView::addChild(Node* child) {
    // The child must be attached first, since adoptPage ignores a panel whose parent is not this
    // view.
    Widget::addChild(child);
    adoptPage(child, -1);
}

void PageView::addChild(Node* child, int localZOrder) {
    Widget::addChild(child, localZOrder);
    adoptPage(child, -1);
}

void PageView::addChild(Node* child, int localZOrder, int tag) {
    Widget::addChild(child, localZOrder, tag);
    adoptPage(child, -1);
}

void PageView::addChild(Node* child, int localZOrder, const std::string& name) {
    Widget::addChild(child, localZOrder, name);
    adoptPage(child, -1);
}

// Makes a panel child a page at index; a negative index or one past the end appends. Anything
// else, or a panel that is a page already, is left as it is, so this cannot move a page. Inserting
// at or before the current page raises both indexes, so no turn is reported: at width 300 with
// page 1 current, an insertion at 0 makes it page 2 and the offset -600.
void PageView::adoptPage(Node* child, int index) {
    auto* page = dynamic_cast<Panel*>(child);
    if (!page || page->getParent() != this || pages_.contains(page)) {
        return;
    }
    syncPages();
    bool first = pages_.empty();
    if (index < 0 || index > static_cast<int>(pages_.size())) {
        index = static_cast<int>(pages_.size());
    }
    pages_.insert(static_cast<size_t>(index), page);
    page->setContentSize(contentSize_);
    if (first) {
        currentIndex_ = restingIndex_ = 0;
    } else if (index <= currentIndex_) {
        // The page on show stays on show.
        ++currentIndex_;
        ++restingIndex_;
        setOffset(offsetOfPage(currentIndex_));
        return;
    }
    layoutPages();
}

void PageView::addPage(Panel* page) {
    insertPage(page, -1);
}

void PageView::insertPage(Panel* page, int index) {
    if (!page) {
        return;
    }
    if (page->getParent() != this) {
        // The base class's addChild is called on purpose: the view's own would adopt the page at
        // the end, and the adoptPage below would then ignore index.
        Widget::addChild(page);
    }
    adoptPage(page, index);
}

void PageView::removeChild(Node* child, bool cleanup) {
    auto* page = dynamic_cast<Panel*>(child);
    if (!page || !pages_.contains(page)) {
        Widget::removeChild(child, cleanup);
        return;
    }
    // Keeps the panel alive until the end of the method while both lists let go of it.
    RefPtr<Panel> hold(page);
    auto index = static_cast<int>(std::find(pages_.begin(), pages_.end(), page) - pages_.begin());
    pages_.erase(static_cast<size_t>(index));
    Widget::removeChild(child, cleanup);
    int last = std::max(0, static_cast<int>(pages_.size()) - 1);
    // Both indexes follow their pages down. When the current page itself goes, its index stays and
    // the next page moves into it; if it was the last, the min below falls back to the one before.
    // No TURNING is reported for this.
    if (index < currentIndex_) {
        --currentIndex_;
    }
    if (index < restingIndex_) {
        --restingIndex_;
    }
    currentIndex_ = std::min(currentIndex_, last);
    restingIndex_ = std::min(restingIndex_, last);
    // A running turn is re-aimed and a drag stays under the finger; a view at rest snaps to its
    // page.
    if (scrolling_) {
        scrollTo_ = offsetOfPage(currentIndex_);
    } else if (!dragging_) {
        setOffset(offsetOfPage(currentIndex_));
        return;
    }
    setOffset(std::clamp(offset_, minOffset(), 0.0f));
}

void PageView::removeAllChildren() {
    pages_.clear();
    Widget::removeAllChildren();
    currentIndex_ = restingIndex_ = 0;
    offset_ = 0;
    dragging_ = false;
    if (scrolling_) {
        scrolling_ = false;
        unschedule(kScrollKey);
    }
}

void PageView::removePage(Panel* page) {
    if (page && pages_.contains(page)) {
        removeChild(page);
    }
}

void PageView::removePageAtIndex(int index) {
    removePage(getItem(index));
}

void PageView::removeAllPages() {
    syncPages();
    // A copy is walked because removeChild erases from pages_ during the loop. Children that are
    // not pages stay.
    RefVector<Panel> pages = pages_;
    for (Panel* page : pages) {
        removeChild(page);
    }
}

void PageView::syncPages() const {
    // Going backwards, an erase does not shift the entries still to be looked at. The indexes are
    // not adjusted here, which is why getCurrentPageIndex limits its result to the count.
    for (size_t i = pages_.size(); i-- > 0;) {
        if (pages_.at(i)->getParent() != this) {
            pages_.erase(i);
        }
    }
}

const RefVector<Panel>& PageView::getPages() const {
    syncPages();
    return pages_;
}

Panel* PageView::getItem(int index) const {
    const RefVector<Panel>& pages = getPages();
    if (index < 0 || index >= static_cast<int>(pages.size())) {
        return nullptr;
    }
    return pages.at(static_cast<size_t>(index));
}

int PageView::getCurrentPageIndex() const {
    size_t count = getPageCount();
    if (count == 0) {
        return -1;
    }
    return std::min(currentIndex_, static_cast<int>(count) - 1);
}

void PageView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    syncPages();
    for (Panel* page : pages_) {
        page->setContentSize(size);
    }
    // Offsets are multiples of the width, so the turn's end must be worked out again. At rest on
    // page 2, a width going from 300 to 400 moves the offset from -600 to -800.
    if (scrolling_) {
        scrollTo_ = offsetOfPage(currentIndex_);
    }
    setOffset(dragging_ || scrolling_ ? std::clamp(offset_, minOffset(), 0.0f)
                                      : offsetOfPage(currentIndex_));
}

float PageView::offsetOfPage(int index) const {
    return -static_cast<float>(index) * contentSize_.width;
}

float PageView::minOffset() const {
    return pages_.empty() ? 0 : offsetOfPage(static_cast<int>(pages_.size()) - 1);
}

// Callers pass a value between minOffset() and 0. The clamps that produce it need minOffset() <=
// 0, which holds as long as the width is not negative.
void PageView::setOffset(float offset) {
    offset_ = offset;
    layoutPages();
}

void PageView::layoutPages() {
    for (size_t i = 0; i < pages_.size(); ++i) {
        Panel* page = pages_.at(i);
        Vec2 anchor = page->getAnchorPointInPoints();
        // A node's position is that of its anchor, so the anchor is added to the page's left edge.
        // With width 300 and offset -150, page 0 starts at -150 and page 1 at 150.
        Vec2 position(offset_ + static_cast<float>(i) * contentSize_.width + anchor.x, anchor.y);
        if (page->getPosition() != position) {
            page->setPosition(position);
        }
    }
}

// --- drawing ----------------------------------------------------------------------------------

void PageView::visit(RenderQueue& queue, const AffineTransform& parentTransform,
                     float parentGlobalZ) {
    if (!visible_) {
        return;
    }
    syncPages();
    ++visiting_;
    AffineTransform world = parentTransform * getNodeToParentTransform();
    float globalZ = globalZOrder_ != 0 ? globalZOrder_ : parentGlobalZ;
    // The loops below rely on this order: the first stops at the first child whose z-order is not
    // negative, and the view draws itself between the two.
    sortAllChildren();
    // No clipping: a page that does not overlap the view is left out altogether.
    auto visitChild = [&](Node* child) {
        auto* page = dynamic_cast<Panel*>(child);
        if (page && pages_.contains(page)) {
            float left = page->getPositionX() - page->getAnchorPointInPoints().x;
            // Pages that merely touch an edge are skipped too: at width 300 and offset -300, page
            // 0 ends at 0 and page 2 starts at 300, so page 1 alone is drawn.
            if (left >= contentSize_.width || left + contentSize_.width <= 0) {
                return;
            }
        }
        child->visit(queue, world, globalZ);
    };
    size_t i = 0;
    for (; i < children_.size() && children_.at(i)->getLocalZOrder() < 0; ++i) {
        visitChild(children_.at(i));
    }
    draw(queue, world, globalZ);
    for (; i < children_.size(); ++i) {
        visitChild(children_.at(i));
    }
    --visiting_;
}

// --- turning ----------------------------------------------------------------------------------

void PageView::addEventListener(EventCallback callback) {
    eventCallback_ = std::move(callback);
}

void PageView::setCurrentPageIndex(int index) {
    size_t count = getPageCount();
    if (count == 0) {
        return;
    }
    // A timer left running would pull the offset away again on its next step.
    if (scrolling_) {
        scrolling_ = false;
        unschedule(kScrollKey);
    }
    dragging_ = false;
    currentIndex_ = std::clamp(index, 0, static_cast<int>(count) - 1);
    setOffset(offsetOfPage(currentIndex_));
    settle();
}

void PageView::scrollToPage(int index) {
    if (getPageCount() == 0) {
        return;
    }
    dragging_ = false;
    startScroll(index);
}

// Starts from wherever the pages are now, so it also serves to redirect a turn or finish a drag.
// If they are already in place there is nothing to animate, and the turn settles at once.
void PageView::startScroll(int index) {
    currentIndex_ = std::clamp(index, 0, std::max(0, static_cast<int>(pages_.size()) - 1));
    scrollFrom_ = offset_;
    scrollTo_ = offsetOfPage(currentIndex_);
    scrollElapsed_ = 0;
    if (scrollFrom_ == scrollTo_) {
        if (scrolling_) {
            scrolling_ = false;
            unschedule(kScrollKey);
        }
        settle();
        return;
    }
    scrolling_ = true;
    schedule([this](float dt) { stepScroll(dt); }, kScrollKey);
}

void PageView::stepScroll(float dt) {
    scrollElapsed_ += dt;
    float t = scrollElapsed_ >= kScrollDuration - kTimeSlack ? 1 : scrollElapsed_ / kScrollDuration;
    // Fast at first, then slowing: halfway through the time, 1 - 0.5 * 0.5 = 0.75 of the way is
    // done, so a turn from 0 to -300 stands at -225.
    float eased = 1 - (1 - t) * (1 - t);
    setOffset(t >= 1 ? scrollTo_ : scrollFrom_ + (scrollTo_ - scrollFrom_) * eased);
    if (t >= 1) {
        // The scroll is closed before settle(), because the listener may start a new one under the
        // same key, which a later unschedule would cancel.
        scrolling_ = false;
        unschedule(kScrollKey);
        settle();
    }
}

void PageView::settle() {
    if (currentIndex_ == restingIndex_) {
        return;
    }
    // Updated before the call, so a listener that calls back into the view does not get the same
    // page reported again.
    restingIndex_ = currentIndex_;
    if (eventCallback_) {
        // The listener may drop the view or replace the callback while it runs; the reference and
        // the copy keep both alive until it returns.
        RefPtr<PageView> hold(this);
        EventCallback callback = eventCallback_;
        callback(this, EventType::TURNING);
    }
}

void PageView::cleanup() {
    // The scroll's timer goes with the cleanup: finish the turn where it was going.
    if (scrolling_) {
        scrolling_ = false;
        setOffset(scrollTo_);
        // Set directly instead of through settle(), so a turn finished by cleanup reports nothing.
        restingIndex_ = currentIndex_;
    }
    Widget::cleanup();
}

// --- dragging ---------------------------------------------------------------------------------

void PageView::onTouchBegan(Touch* touch) {
    Widget::onTouchBegan(touch);
    beginDrag(touch->getLocation());
}

void PageView::onTouchMoved(Touch* touch) {
    Widget::onTouchMoved(touch);
    dragTo(touch->getLocation());
}

void PageView::onTouchEnded(Touch* touch) {
    Widget::onTouchEnded(touch);
    endDrag(touch->getLocation());
}

void PageView::onTouchCancelled(Touch* touch) {
    Widget::onTouchCancelled(touch);
    if (dragging_) {
        dragging_ = false;
        springBack();
    }
}

// Returns true once it takes the touch over. The move must be more than kDragTakeover sideways and
// at least as far sideways as up or down: 25 across and 30 down is refused, 25 across and 10 down
// is taken.
bool PageView::interceptTouch(Widget*, Touch* touch) {
    if (!enabled_ || !touchEnabled_ || dragging_ || getPageCount() < 2) {
        return false;
    }
    Vec2 moved =
        convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getStartLocation());
    if (std::fabs(moved.x) <= kDragTakeover || std::fabs(moved.x) < std::fabs(moved.y)) {
        return false;
    }
    // The drag counts from where the touch began, so the pages at once make up the distance
    // already covered.
    beginDrag(touch->getStartLocation());
    dragTo(touch->getLocation());
    return true;
}

void PageView::onInterceptedTouchMoved(Touch* touch) {
    dragTo(touch->getLocation());
}

void PageView::onInterceptedTouchEnded(Touch* touch) {
    endDrag(touch->getLocation());
}

void PageView::onInterceptedTouchCancelled(Touch*) {
    if (dragging_) {
        dragging_ = false;
        springBack();
    }
}

void PageView::beginDrag(const Vec2& start) {
    if (scrolling_) {
        // Caught in mid-turn: the pages stay where they are and follow the finger from there.
        scrolling_ = false;
        unschedule(kScrollKey);
    }
    dragging_ = true;
    dragStartX_ = convertToNodeSpace(start).x;
    dragStartOffset_ = offset_;
    // Samples of an earlier drag must not count towards this one's speed.
    sampleCount_ = 0;
    recordSample(dragStartX_);
}

void PageView::dragTo(const Vec2& location) {
    if (!dragging_ || !enabled_) {
        return;
    }
    float x = convertToNodeSpace(location).x;
    recordSample(x);
    // Measured from the drag's start, not from the last move, so a finger that overshoots an end
    // must come back the same distance before the pages move again.
    setOffset(std::clamp(dragStartOffset_ + (x - dragStartX_), minOffset(), 0.0f));
}

void PageView::endDrag(const Vec2& location) {
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    float width = contentSize_.width;
    if (!enabled_ || pages_.empty() || width <= 0) {
        springBack();
        return;
    }
    float x = convertToNodeSpace(location).x;
    recordSample(x);
    float dx = x - dragStartX_;
    float speed = releaseSpeed();
    // With width 300, a leftward drag from page 1 to offset -380 gives 1.27; that is 0.27 past
    // page 1, so the target is page 2. A rightward drag to -220 gives 0.73, which is 0.27 short of
    // page 1, so the target is page 0.
    float shown = -offset_ / width; // the page at the view's left edge, fractional
    int target;
    if (dx < 0) {
        // Towards later pages: a quarter of a page, or a flick, turns to the next one.
        float base = std::floor(shown);
        bool turn = shown - base >= 0.25f || speed <= -kFlickSpeed;
        target = static_cast<int>(base) + (turn ? 1 : 0);
    } else if (dx > 0) {
        float base = std::ceil(shown);
        bool turn = base - shown >= 0.25f || speed >= kFlickSpeed;
        target = static_cast<int>(base) - (turn ? 1 : 0);
    } else {
        // No net movement, as when a turn is caught and let go: the nearest page wins.
        target = static_cast<int>(std::lround(shown));
    }
    // The target may lie one page past either end after a flick there; startScroll clamps it.
    startScroll(target);
}

// Returns to currentIndex_, which a drag leaves alone. If the drag caught a turn midway, that is
// the page it was heading for.
void PageView::springBack() {
    if (!pages_.empty()) {
        startScroll(currentIndex_);
    }
}

void PageView::recordSample(float x) {
    // A ring: once full, the newest sample overwrites the oldest.
    samples_[sampleCount_ % kSampleCount] = {Clock::monotonicSeconds(), x};
    ++sampleCount_;
}

// Average speed between the newest sample and the oldest one within kFlickWindow of it: 60 points
// left in 0.05 seconds gives -1200, a flick. After a longer pause the release sample stands alone,
// no time has elapsed and the speed is 0.
float PageView::releaseSpeed() const {
    if (sampleCount_ < 2) {
        return 0;
    }
    const Sample& newest = samples_[(sampleCount_ - 1) % kSampleCount];
    const Sample* oldest = &newest;
    int available = std::min(sampleCount_, kSampleCount);
    for (int back = 1; back < available; ++back) {
        const Sample& sample = samples_[(sampleCount_ - 1 - back) % kSampleCount];
        if (newest.time - sample.time > kFlickWindow + kTimeSlack) {
            break;
        }
        oldest = &sample;
    }
    double elapsed = newest.time - oldest->time;
    if (elapsed <= 0) {
        return 0;
    }
    return static_cast<float>((newest.x - oldest->x) / elapsed);
}

} // namespace engine::ui
