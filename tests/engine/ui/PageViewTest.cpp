/*
 * Drives a four-page view through queued touches and direct calls, then checks where the pages
 * lie, which page index is current and what was reported. The fixture's listener notes the current
 * index at each event in turnedTo, and each page's button notes its own page in clicked, so a test
 * can compare whole sequences. Touches take effect as frames are stepped, and a turn needs
 * kScrollDuration to play out before its resting place and its report can be checked. Jumps made
 * with setCurrentPageIndex need no frames at all.
 */
#include "engine/ui/PageView.h"

#include "UiTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"

#include <string>

using namespace engine;
using engine::ui::Button;
using engine::ui::PageView;
using engine::ui::Panel;
using engine::ui::Widget;

namespace {

// The level select's shape: a 600 x 400 view centred on the screen (x 660..1260, y 340..740)
// with four district panels, each with its button 100 points in from its bottom-left corner.
class PageViewTest : public UiTest {
protected:
    static constexpr int kPages = 4;

    // The base set-up comes first because the picture is written into its data directory and the
    // view joins its scene. The picture must be on disk before the buttons are created from it.
    void SetUp() override {
        UiTest::SetUp();
        std::string picture = writePicture("district.png", 80, 80, 0xffffffff);
        view = PageView::create();
        view->setContentSize({600, 400});
        view->setPosition(960, 540);
        for (int i = 0; i < kPages; ++i) {
            Panel* panel = Panel::create();
            panel->setName("level" + std::to_string(i + 1) + "_panel");
            // The red value doubles as the page's mark: pages 0 to 3 get 10 to 13, which
            // pageQuadsDrawn looks for.
            panel->setBackGroundColor({static_cast<uint8_t>(10 + i), 0, 0});
            Button* button = Button::create(picture);
            button->setName("level" + std::to_string(i + 1));
            button->setPosition(100, 100);
            button->addClickEventListener([this, i](Ref*) { clicked.push_back(i); });
            panel->addChild(button);
            view->addPage(panel);
            buttons[i] = button;
        }
        // The index is read while the event is being delivered, so turnedTo also shows that the
        // view already counts the new page as current when it reports.
        view->addEventListener([this](Ref* sender, PageView::EventType type) {
            EXPECT_EQ(sender, view);
            EXPECT_EQ(type, PageView::EventType::TURNING);
            turnedTo.push_back(view->getCurrentPageIndex());
        });
        scene->addChild(view);
    }

    // Where page i's left edge is, in the view's own space.
    float pageLeft(int i) const { return view->getItem(i)->getBoundingBox().getMinX(); }

    // A straight horizontal drag from a point: down, even moves over the frames, up.
    void drag(const Vec2& from, float dx, int frames) {
        touchDown(from);
        stepFrames(1);
        // The last move already lands on the full dx, so the touch is released where it last was.
        // Speed follows from the frame count: -60 over 2 frames is 30 points a frame, -200 over 30
        // frames under 7.
        for (int i = 1; i <= frames; ++i) {
            touchMove(from + Vec2(dx * static_cast<float>(i) / static_cast<float>(frames), 0));
            stepFrames(1);
        }
        touchUp(from + Vec2(dx, 0));
        stepFrames(1);
    }

    // Flat colour quads of page i's background in the frame drawn now.
    int pageQuadsDrawn(int i) {
        int count = 0;
        for (const Quad& quad : drawnQuads()) {
            // Textured quads are skipped, so the button pictures lying on the page are not
            // counted.
            if (!quad.texture && quad.corners[0].color.r == 10 + i) {
                ++count;
            }
        }
        return count;
    }

    PageView* view = nullptr;
    Button* buttons[kPages] = {};
    // Page numbers of the clicked buttons, in click order.
    std::vector<int> clicked;
    // The current page at each turning event, in order. It stays empty as long as no turn has
    // finished.
    std::vector<int> turnedTo;
};

// The view's corner (660, 340) plus the button's (100, 100). Whichever page is shown, its button
// lies at this point.
const Vec2 kPageButton(760, 440); // the current page's button, in the world

} // namespace

TEST_F(PageViewTest, ASwipeLeftTurnsToTheNextPageAndReportsItOnce) {
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    swipe(Direction::LEFT);
    EXPECT_EQ(view->getCurrentPageIndex(), 1) << "the page being turned to";
    EXPECT_TRUE(turnedTo.empty()) << "reported when the turn ends";
    stepSeconds(PageView::kScrollDuration);
    EXPECT_FLOAT_EQ(pageLeft(1), 0);
    EXPECT_EQ(turnedTo, std::vector<int>{1});

    // The second swipe catches the pages in mid-turn: they come to rest on page 3 only.
    swipe(Direction::LEFT);
    swipe(Direction::LEFT);
    stepSeconds(PageView::kScrollDuration);
    EXPECT_EQ(view->getCurrentPageIndex(), 3);
    swipe(Direction::LEFT);
    stepSeconds(PageView::kScrollDuration);
    EXPECT_EQ(view->getCurrentPageIndex(), 3) << "nothing after the last page";
    EXPECT_FLOAT_EQ(pageLeft(3), 0);

    swipe(Direction::RIGHT);
    stepSeconds(PageView::kScrollDuration);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    // Page 2 is first missing because its turn was overtaken by the one to page 3, and the swipe
    // on the last page adds nothing.
    EXPECT_EQ(turnedTo, (std::vector<int>{1, 3, 2}));
}

TEST_F(PageViewTest, ADragTurnsPastAQuarterPageOrOnAFlickAndSpringsBackOtherwise) {
    struct Case {
        const char* name;
        int startPage;
        float dx;
        int frames;
        int expected;
    };
    // The page is 600 wide (a quarter: 150); frames are 1/60 s.
    const Case cases[] = {
        {"short slow drag forward", 0, -100, 30, 0},
        {"long slow drag forward", 0, -200, 30, 1},
        {"short flick forward", 0, -60, 2, 1},
        {"short slow drag back", 2, 100, 30, 2},
        {"long slow drag back", 2, 200, 30, 1},
        {"short flick back", 2, 60, 2, 1},
        {"flick back from the first page", 0, 300, 3, 0},
        {"flick forward from the last page", 3, -300, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one view, so each jumps to its own start page and does not depend on
        // where the last one ended.
        view->setCurrentPageIndex(c.startPage);
        // With the quarter at 150, -100 in 30 frames springs back and -200 turns. -60 in 2 frames
        // is well short of 150 but moves at 1800 points a second, so it turns as a flick.
        drag({960, 540}, c.dx, c.frames);
        stepSeconds(PageView::kScrollDuration);
        EXPECT_EQ(view->getCurrentPageIndex(), c.expected);
        EXPECT_FLOAT_EQ(pageLeft(c.expected), 0);
    }
}

TEST_F(PageViewTest, ThePagesFollowTheFingerButNotPastTheEnds) {
    touchDown({960, 540});
    stepFrames(1);
    touchMove({900, 560});
    stepFrames(1);
    EXPECT_FLOAT_EQ(pageLeft(0), -60) << "horizontal movement only";
    EXPECT_FLOAT_EQ(pageLeft(1), 540);
    // This is 140 points right of where the touch began, which would pull page 0 away from the
    // view's left edge.
    touchMove({1100, 540});
    stepFrames(1);
    EXPECT_FLOAT_EQ(pageLeft(0), 0) << "no further than the first page";
    touchUp({1100, 540});
    stepFrames(1);
}

TEST_F(PageViewTest, ScrollToPageArrivesAfterThreeTenthsOfASecondEasedOut) {
    view->scrollToPage(2);
    // The index names the target as soon as the scroll begins, while the event waits for the end.
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    stepSeconds(PageView::kScrollDuration / 2);
    float halfway = pageLeft(2);
    EXPECT_GT(halfway, 0) << "not there yet";
    // Page 2 starts 1200 points to the right, so an even movement would stand at exactly 600 here.
    EXPECT_LT(halfway, 600) << "eased out: more than half the way covered at half the time";
    EXPECT_TRUE(turnedTo.empty());
    stepSeconds(PageView::kScrollDuration / 2);
    EXPECT_FLOAT_EQ(pageLeft(2), 0);
    EXPECT_EQ(turnedTo, std::vector<int>{2});
    // The extra second would show an event repeated after the turn had ended.
    stepSeconds(1);
    EXPECT_EQ(turnedTo, std::vector<int>{2}) << "once";

    view->scrollToPage(2);
    stepSeconds(PageView::kScrollDuration);
    EXPECT_EQ(turnedTo, std::vector<int>{2}) << "no turn to the page already shown";
}

TEST_F(PageViewTest, ScrollToPageBeforeTheViewRunsPlaysOnceItIsShown) {
    // The store scrolls its view while building the screen, before it is on show.
    view->retain();
    // The extra reference keeps the view alive while it has no parent. It is given back only after
    // the scene holds the view again.
    view->removeFromParent();
    view->scrollToPage(1);
    stepSeconds(1);
    EXPECT_FLOAT_EQ(pageLeft(0), 0) << "timers wait for the running scene";
    scene->addChild(view);
    view->release();
    stepSeconds(PageView::kScrollDuration);
    EXPECT_FLOAT_EQ(pageLeft(1), 0);
    EXPECT_EQ(turnedTo, std::vector<int>{1});
}

// No frames are stepped here: both the position and the event must be there when the call returns.
// Asking for page 3 again, or for 99, which clamps to 3, changes nothing and so reports nothing.
TEST_F(PageViewTest, SetCurrentPageIndexJumpsAtOnce) {
    view->setCurrentPageIndex(3);
    EXPECT_FLOAT_EQ(pageLeft(3), 0);
    EXPECT_EQ(turnedTo, std::vector<int>{3});
    view->setCurrentPageIndex(3);
    view->setCurrentPageIndex(99);
    EXPECT_EQ(view->getCurrentPageIndex(), 3) << "clamped to the pages there are";
    EXPECT_EQ(turnedTo, std::vector<int>{3});
}

TEST_F(PageViewTest, ButtonsOnThePageShownWorkAndTheirTouchesDoNotPage) {
    tap(kPageButton);
    EXPECT_EQ(clicked, std::vector<int>{0});
    view->setCurrentPageIndex(1);
    // The same point on the screen now hits page 1's button, because the jump brought that page
    // into the view.
    tap(kPageButton);
    EXPECT_EQ(clicked, (std::vector<int>{0, 1}));
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
}

TEST_F(PageViewTest, ADisabledViewNeitherPagesNorLetsItsPagesButtonsBeTouched) {
    // The lock notice is open.
    view->setEnabled(false);
    touchDown({960, 540});
    stepFrames(1);
    // 260 points is past the 150 that would turn the page if the view were enabled.
    touchMove({700, 540});
    stepFrames(1);
    EXPECT_FLOAT_EQ(pageLeft(0), 0) << "the pages do not follow the finger";
    touchUp({700, 540});
    stepFrames(1);
    stepSeconds(PageView::kScrollDuration);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    tap(kPageButton);
    // The touch now starts on a button, the other way by which a drag can reach the pages.
    drag(kPageButton, -300, 6);
    stepSeconds(PageView::kScrollDuration);
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    EXPECT_TRUE(turnedTo.empty());

    // The notice closed.
    view->setEnabled(true);
    swipe(Direction::LEFT);
    stepSeconds(PageView::kScrollDuration);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    tap(kPageButton);
    EXPECT_EQ(clicked, std::vector<int>{1});
}

TEST_F(PageViewTest, ADragStartingOnAPageButtonTurnsThePageAndCancelsTheButton) {
    Recorder recorder;
    recorder.attach(buttons[0]);
    touchDown(kPageButton);
    stepFrames(1);
    touchMove(kPageButton + Vec2(-10, 0));
    stepFrames(1);
    EXPECT_FLOAT_EQ(pageLeft(0), 0) << "a small wobble stays with the button";
    // Five moves of 50 points each, in the course of which the view takes the touch away from the
    // button.
    for (float dx = -50; dx >= -250; dx -= 50) {
        touchMove(kPageButton + Vec2(dx, 0));
        stepFrames(1);
    }
    // The pages stand the full 250 from the touch-down point, so the distance covered before the
    // takeover is not lost.
    EXPECT_FLOAT_EQ(pageLeft(0), -250) << "the pages took over and follow the finger";
    touchUp(kPageButton + Vec2(-250, 0));
    stepFrames(1);
    stepSeconds(PageView::kScrollDuration);
    using P = Widget::TouchEventType;
    // The one MOVED is the 10 point wobble. After CANCELED the button hears neither the later
    // moves nor the release, hence no click.
    EXPECT_EQ(recorder.phases, (std::vector<P>{P::BEGAN, P::MOVED, P::CANCELED}));
    EXPECT_EQ(recorder.clicks, 0);
    EXPECT_FALSE(buttons[0]->isHighlighted());
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
}

TEST_F(PageViewTest, UpAndDownDragsOnAPageButtonStayWithTheButton) {
    touchDown(kPageButton);
    stepFrames(1);
    // The finger goes further up (35) than sideways (25), and stays within the 80 x 80 button, so
    // the touch remains the button's and still ends in a click.
    touchMove(kPageButton + Vec2(-25, 35));
    stepFrames(1);
    touchMove(kPageButton + Vec2(-5, 5));
    stepFrames(1);
    touchUp(kPageButton + Vec2(-5, 5));
    stepFrames(1);
    EXPECT_EQ(clicked, std::vector<int>{0});
    EXPECT_FLOAT_EQ(pageLeft(0), 0);
}

TEST_F(PageViewTest, PagesBesideTheViewAreNeitherDrawnNorTouchable) {
    EXPECT_EQ(pageQuadsDrawn(0), 1);
    EXPECT_EQ(pageQuadsDrawn(1), 0) << "page 1 lies beside the view, on the screen";
    tap(kPageButton + Vec2(600, 0)); // where page 1's button is
    EXPECT_TRUE(clicked.empty());

    touchDown({960, 540});
    stepFrames(1);
    // Dragged by -200, page 0 covers -200 to 400 and page 1 covers 400 to 1000 of a view 600 wide.
    // Page 2 starts at 1000, outside it.
    touchMove({760, 540});
    stepFrames(1);
    EXPECT_EQ(pageQuadsDrawn(0), 1) << "mid-drag both pages show";
    EXPECT_EQ(pageQuadsDrawn(1), 1);
    EXPECT_EQ(pageQuadsDrawn(2), 0);
    touchUp({760, 540});
    stepFrames(1);
}

TEST_F(PageViewTest, PagesAreTheViewsChildrenAndKeepThePageShownWhenTheListChanges) {
    EXPECT_EQ(view->getChildByName("level3_panel"), view->getItem(2))
        << "the level select finds its panels by name on the view";
    EXPECT_EQ(view->getItem(2)->getChildByName("level3"), buttons[2]);
    // kPages is one past the last index, and an index out of range gives null.
    EXPECT_EQ(view->getItem(kPages), nullptr);
    EXPECT_EQ(view->getItem(0)->getContentSize(), Size(600, 400));

    Panel* shown = view->getItem(1);
    view->setCurrentPageIndex(1);
    Panel* first = Panel::create();
    // A page put in before the shown one moves its index from 1 to 2, while its position must not
    // change.
    view->insertPage(first, 0);
    EXPECT_EQ(view->getItem(0), first);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    EXPECT_FLOAT_EQ(shown->getBoundingBox().getMinX(), 0) << "the same page still shows";

    view->removePage(first);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(shown->getBoundingBox().getMinX(), 0);

    Panel* added = Panel::create();
    view->addChild(added); // what a layout file does
    EXPECT_EQ(view->getPageCount(), 5u);
    EXPECT_EQ(view->getItem(4), added);
    Node* ornament = Node::create();
    view->addChild(ornament);
    EXPECT_EQ(view->getPageCount(), 5u) << "only panels are pages";

    // A new view size is handed on to the pages and their spacing: the shown page stays at 0 and
    // the next one moves from 600 to 800.
    view->setContentSize({800, 300});
    EXPECT_EQ(added->getContentSize(), Size(800, 300));
    EXPECT_FLOAT_EQ(shown->getBoundingBox().getMinX(), 0);
    EXPECT_FLOAT_EQ(view->getItem(2)->getBoundingBox().getMinX(), 800);

    view->removeAllPages();
    EXPECT_EQ(view->getPageCount(), 0u);
    EXPECT_EQ(view->getCurrentPageIndex(), -1);
    EXPECT_EQ(ornament->getParent(), view);
    // The earlier jump has left an entry, which must go before the check that an empty view
    // reports no turns.
    turnedTo.clear();
    view->scrollToPage(1);
    swipe(Direction::LEFT);
    stepSeconds(PageView::kScrollDuration);
    EXPECT_TRUE(turnedTo.empty());
}

// Leaving the scene during a turn finishes it on the spot, unlike a scroll asked for while the
// view is off the scene, which waits to be played.
TEST_F(PageViewTest, ATurnCutShortByCleanupEndsOnItsPage) {
    view->scrollToPage(2);
    stepFrames(3);
    view->retain();
    view->removeFromParent();
    EXPECT_FLOAT_EQ(pageLeft(2), 0);
    EXPECT_FALSE(view->isScrolling());
    scene->addChild(view);
    view->release();
    swipe(Direction::LEFT);
    stepSeconds(PageView::kScrollDuration);
    EXPECT_EQ(view->getCurrentPageIndex(), 3) << "paging goes on from there";
}
