/*
 * Runs a table of widget types through one loop: each is made with no arguments, checked for its
 * defaults, added to the scene, tapped and removed, and must neither draw nor log anything.
 */
#include "engine/ui/Widget.h"

#include "UiTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

#include <functional>

using namespace engine;
using namespace engine::ui;

TEST_F(UiTest, EveryWidgetTypeCanBeMadeWithoutArgumentsAndTakesTouchesAsItsKindDoes) {
    // The layout loader makes widgets by type name and sets their properties afterwards.
    struct Case {
        const char* type;
        std::function<Widget*()> create;
        bool touchEnabled;
    };
    const Case cases[] = {
        {"Widget", [] { return Widget::create(); }, false},
        {"Button", [] { return Button::create(); }, true},
        {"Text", [] { return Text::create(); }, false},
        {"TextBMFont", [] { return TextBMFont::create(); }, false},
        {"Panel", [] { return Panel::create(); }, false},
        {"PageView", [] { return PageView::create(); }, true},
    };
    // Drops lines logged earlier, so the check after the loop sees only what the widgets cause.
    clearLog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Widget* widget = c.create();
        // Ends the whole test on null, as the lines below dereference the pointer.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->getAnchorPoint(), Vec2::kAnchorMiddle);
        EXPECT_EQ(widget->isTouchEnabled(), c.touchEnabled);
        EXPECT_TRUE(widget->isEnabled());
        EXPECT_TRUE(widget->isSwallowTouches());
        widget->setPosition(960, 540);
        scene->addChild(widget);
        tap({960, 540});
        EXPECT_TRUE(drawnQuads().empty()) << "an empty widget draws nothing";
        // Leaves the next case's tap and draw check to its own widget.
        widget->removeFromParent();
    }
    // Runs outside the SCOPED_TRACE scope, so a failure here doesn't name the widget type.
    for (const std::string& line : logLines()) {
        ADD_FAILURE() << "unexpected log line: " << line;
    }
}
