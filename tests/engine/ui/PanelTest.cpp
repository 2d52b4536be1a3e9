/*
 * Checks what a Panel draws and which touches it takes, with a 400 x 200 panel in a running scene.
 * Drawing is read from the quads queued for the scene, colour first and picture second. Touches
 * are judged by whether they reach a listener on a layer underneath.
 */
#include "engine/ui/Panel.h"

#include "UiTest.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::Panel;

namespace {

// A 400 x 200 panel centred on (600, 500): it covers x 400..800, y 400..600.
class PanelTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        panel = Panel::create();
        panel->setContentSize({400, 200});
        panel->setPosition(600, 500);
        // Order 1 puts the panel above the layer that the touch test adds at order 0.
        scene->addChild(panel, 1);
    }

    Panel* panel = nullptr;
};

} // namespace

TEST_F(PanelTest, ItsBackgroundColourAndPictureAreStretchedOverIt) {
    EXPECT_TRUE(drawnQuads().empty()) << "no background by default";
    std::string picture = writePicture("frame.png", 40, 20, 0xffffffff);
    panel->setBackGroundColor({0, 0, 200});
    panel->setBackGroundColorOpacity(100);
    panel->setBackGroundImage(picture);
    // The colour's alpha becomes 100 * 128 / 255, about 50; the picture has no opacity of its own
    // and gets the plain 128.
    panel->setOpacity(128);

    std::vector<Quad> quads = drawnQuads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(pictureOf(quads[0]), "") << "the colour goes under the picture";
    EXPECT_EQ(quads[0].corners[0].position, Vec2(400, 400));
    EXPECT_EQ(extentOf(quads[0]), Size(400, 200));
    EXPECT_EQ(quads[0].corners[0].color.b, 200);
    EXPECT_EQ(quads[0].corners[0].color.a, 50) << "its own opacity times the panel's";
    EXPECT_EQ(pictureOf(quads[1]), "frame.png");
    EXPECT_EQ(extentOf(quads[1]), Size(400, 200));
    EXPECT_EQ(quads[1].corners[0].color.a, 128);

    panel->setContentSize({100, 50});
    EXPECT_EQ(extentOf(drawnQuads()[1]), Size(100, 50)) << "it follows a new size";

    panel->removeBackGroundColor();
    // A picture that cannot be found replaces the old one with nothing, so with the colour gone
    // too no quad is left.
    panel->setBackGroundImage("missing frame.png");
    EXPECT_EQ(countLogged("missing frame.png"), 1);
    EXPECT_TRUE(drawnQuads().empty());
}

TEST_F(PanelTest, TouchesPassThroughAPanelButNotThroughItsButtons) {
    Layer* layer = Layer::create();
    scene->addChild(layer, 0);
    int layerTouches = 0;
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { ++layerTouches; };
    // The listener takes its priority from the layer's place in the scene, so the panel and its
    // button, drawn above, are offered a touch first.
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);

    Button* ok = Button::create(writePicture("ok.png", 100, 50, 0xffffffff));
    ok->setPosition(100, 100); // panel space: world (500, 500)
    panel->addChild(ok);
    int clicks = 0;
    ok->addClickEventListener([&](Ref*) { ++clicks; });

    // On the panel but clear of the button, which covers x 450..550, y 475..525.
    tap({700, 450});
    EXPECT_EQ(layerTouches, 1) << "a panel takes no touch by default";
    tap({500, 500});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(layerTouches, 1);

    panel->setTouchEnabled(true);
    tap({700, 450});
    EXPECT_EQ(layerTouches, 1) << "a touch-enabled panel swallows touches on it";
}
