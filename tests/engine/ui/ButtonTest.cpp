/*
 * Drives a button with simulated touches in a live scene and checks what it reports, when it is
 * highlighted and which picture it draws. The fixture writes pictures of different colours, puts
 * one button in the scene and attaches a recorder; the tests send touches, step frames and compare
 * the record or the quads drawn. Later tests add ancestors, overlapping buttons, a second finger,
 * removal in mid-touch or from a callback, and a subclass that logs its state hooks. A derived
 * fixture swaps in an offscreen SDL renderer to check real pixels.
 */
#include "engine/ui/Button.h"

#include "UiTest.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Panel.h"

#include <optional>

using namespace engine;
using engine::ui::Button;
using engine::ui::Panel;
using engine::ui::Widget;

namespace {

// A 200 x 100 button centred on (500, 400): it covers x 400..600, y 350..450.
class ButtonTest : public UiTest {
protected:
    // The base runs first because the button is added to the scene at the end, and the pictures
    // are written before Button::create() loads them.
    void SetUp() override {
        UiTest::SetUp();
        // The colours are RGBA with red in the top byte, so this one is opaque red. Each picture
        // has its own colour, which lets the pixel tests tell the states apart.
        normal = writePicture("normal.png", 200, 100, 0xff0000ff);
        pressed = writePicture("pressed.png", 200, 100, 0x00ff00ff);
        disabled = writePicture("disabled.png", 200, 100, 0x0000ffff);
        // Its smaller size lets tests see whether the button's box follows the picture or the
        // picture is stretched to the box.
        other = writePicture("other.png", 120, 60, 0xffff00ff);
        button = Button::create(normal, pressed, disabled);
        button->setPosition(500, 400);
        // Layer 1 leaves room for tests to put things under the button (0) and over it (2).
        scene->addChild(button, 1);
        recorder.attach(button);
    }

    std::string normal, pressed, disabled, other;
    // Not an owning pointer: the scene keeps the button alive, so a test that takes it off the
    // scene must retain it first.
    Button* button = nullptr;
    Recorder recorder;
};

const Vec2 kInside(500, 400);
// Near the lower left corner, 20 points in from the left edge and 10 up from the bottom.
const Vec2 kInsideToo(420, 360);
// 100 points beyond the right edge at x 600.
const Vec2 kOutside(700, 400);

struct TouchStep {
    enum Kind { DOWN, MOVE, UP, CANCEL } kind;
    Vec2 at;
};

// The lists phases and highlighted run side by side, with one entry for each report and not for
// each step: a step the button ignores adds to neither.
struct PhaseCase {
    const char* name;
    std::vector<TouchStep> steps;
    std::vector<Widget::TouchEventType> phases;
    std::vector<bool> highlighted; // at each reported phase
    int clicks;
};

} // namespace

TEST_F(ButtonTest, ReportsTouchPhasesAndClicksOnlyForAReleaseOverTheButton) {
    using P = Widget::TouchEventType;
    using S = TouchStep;
    // The press decides whether the button takes part at all, and the release point decides
    // between ENDED with a click and CANCELED without one. Moves outside are still reported as
    // MOVED, but with the highlight off until the finger comes back. A press that starts beside
    // the button reports nothing, even when the finger then slides onto it.
    const std::vector<PhaseCase> cases = {
        {"tap inside",
         {{S::DOWN, kInside}, {S::UP, kInside}},
         {P::BEGAN, P::ENDED},
         {true, false},
         1},
        {"drag within and release",
         {{S::DOWN, kInside}, {S::MOVE, kInsideToo}, {S::UP, kInsideToo}},
         {P::BEGAN, P::MOVED, P::ENDED},
         {true, true, false},
         1},
        {"drag out and release outside",
         {{S::DOWN, kInside}, {S::MOVE, kOutside}, {S::UP, kOutside}},
         {P::BEGAN, P::MOVED, P::CANCELED},
         {true, false, false},
         0},
        {"drag out, come back and release",
         {{S::DOWN, kInside}, {S::MOVE, kOutside}, {S::MOVE, kInside}, {S::UP, kInside}},
         {P::BEGAN, P::MOVED, P::MOVED, P::ENDED},
         {true, false, true, false},
         1},
        {"released outside without a move",
         {{S::DOWN, kInside}, {S::UP, kOutside}},
         {P::BEGAN, P::CANCELED},
         {true, false},
         0},
        {"cancelled by the system",
         {{S::DOWN, kInside}, {S::CANCEL, kInside}},
         {P::BEGAN, P::CANCELED},
         {true, false},
         0},
        {"pressed beside it",
         {{S::DOWN, kOutside}, {S::MOVE, kInside}, {S::UP, kInside}},
         {},
         {},
         0},
    };
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one button, so the record starts anew for each; a touch left unfinished
        // by one case would show up in the next.
        recorder = Recorder();
        recorder.attach(button);
        for (const TouchStep& step : c.steps) {
            switch (step.kind) {
            case S::DOWN:
                touchDown(step.at);
                break;
            case S::MOVE:
                touchMove(step.at);
                break;
            case S::UP:
                touchUp(step.at);
                break;
            case S::CANCEL:
                touchCancel(step.at);
                break;
            }
            // A frame after each step keeps the gesture from falling into a single frame.
            stepFrames(1);
        }
        EXPECT_EQ(recorder.phases, c.phases);
        EXPECT_EQ(recorder.highlighted, c.highlighted);
        EXPECT_EQ(recorder.clicks, c.clicks);
        EXPECT_FALSE(button->isHighlighted()) << "no highlight once the finger is up";
    }
}

TEST_F(ButtonTest, AGameHandlerActingOnEndedRunsOnReleaseNotOnPress) {
    int acted = 0;
    button->addTouchEventListener([&](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED) {
            ++acted;
        }
    });
    touchDown(kInside);
    // Ten frames of holding show that nothing fires by time alone.
    stepFrames(10);
    EXPECT_EQ(acted, 0) << "holding the button does nothing yet";
    EXPECT_TRUE(button->isHighlighted());
    touchUp(kInside);
    stepFrames(1);
    EXPECT_EQ(acted, 1);
    EXPECT_EQ(button->getTouchBeganPosition(), kInside);
    EXPECT_EQ(button->getTouchEndPosition(), kInside);
}

TEST_F(ButtonTest, ADisabledButtonShowsItsDisabledPictureAndIgnoresTouches) {
    button->setEnabled(false);
    tap(kInside);
    EXPECT_TRUE(recorder.phases.empty());
    EXPECT_EQ(recorder.clicks, 0);
    std::vector<Quad> quads = drawnQuads();
    // One quad means that the disabled picture replaces the normal one and is not drawn over it.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(pictureOf(quads[0]), disabled);

    button->setEnabled(true);
    tap(kInside);
    EXPECT_EQ(recorder.clicks, 1) << "enabled again, it works";
    EXPECT_EQ(pictureOf(drawnQuads()[0]), normal);
}

TEST_F(ButtonTest, DisablingDuringATouchEndsItAsCancelled) {
    touchDown(kInside);
    stepFrames(1);
    // Disabling ends the touch at once, with CANCELED. The release that follows finds no touch to
    // end and adds no report.
    button->setEnabled(false);
    EXPECT_FALSE(button->isHighlighted());
    touchUp(kInside);
    stepFrames(1);
    EXPECT_EQ(recorder.phases,
              (std::vector<Widget::TouchEventType>{Widget::TouchEventType::BEGAN,
                                                   Widget::TouchEventType::CANCELED}));
    EXPECT_EQ(recorder.clicks, 0);
}

TEST_F(ButtonTest, DrawsThePictureOfItsState) {
    // at() throws on an empty list, so a button that draws nothing fails the test cleanly instead
    // of reading past the end.
    EXPECT_EQ(pictureOf(drawnQuads().at(0)), normal);
    touchDown(kInside);
    stepFrames(1);
    EXPECT_EQ(pictureOf(drawnQuads().at(0)), pressed);
    touchUp(kInside);
    stepFrames(1);
    EXPECT_EQ(pictureOf(drawnQuads().at(0)), normal);
}

TEST_F(ButtonTest, WithoutPressedOrDisabledPicturesTheNormalOneZoomsOrDims) {
    Button* plain = Button::create(normal);
    plain->setPosition(1200, 400);
    scene->addChild(plain, 1);
    // Draws anew on each call, so the quad shows the button's state at that moment.
    auto plainQuad = [&]() {
        std::vector<Quad> quads = drawnQuads();
        return quads.back(); // added after the other button at the same z
    };
    EXPECT_EQ(extentOf(plainQuad()).width, 200);

    touchDown({1200, 400});
    stepFrames(1);
    Quad zoomed = plainQuad();
    EXPECT_EQ(pictureOf(zoomed), normal);
    // 200 x 1.1 is 220 and 100 x 1.1 is 110. Growing about the middle at x 1200 puts the left edge
    // at 1200 - 110 = 1090.
    EXPECT_NEAR(extentOf(zoomed).width, 220, 0.01) << "zoom scale 0.1 by default";
    EXPECT_NEAR(extentOf(zoomed).height, 110, 0.01);
    EXPECT_NEAR(zoomed.corners[0].position.x, 1090, 0.01) << "zoomed about its middle";
    touchUp({1200, 400});
    stepFrames(1);

    plain->setZoomScale(0.5f);
    touchDown({1200, 400});
    stepFrames(1);
    // The scale is added to 1, so 0.5 gives 200 x 1.5 = 300.
    EXPECT_NEAR(extentOf(plainQuad()).width, 300, 0.01);
    touchUp({1200, 400});
    stepFrames(1);

    plain->setEnabled(false);
    Quad dimmed = plainQuad();
    EXPECT_EQ(pictureOf(dimmed), normal);
    // The dimming is in the corner colours and not in the picture, and alpha stays at 255, so the
    // button turns darker without turning transparent.
    EXPECT_LT(dimmed.corners[0].color.r, 255) << "drawn darker than normal";
    EXPECT_EQ(dimmed.corners[0].color.a, 255);
}

TEST_F(ButtonTest, PicturesSwitchAtRunTimeAndTheSizeFollowsTheNormalOne) {
    button->loadTextureNormal(other);
    // The size is taken over at once, before a frame is drawn.
    EXPECT_EQ(button->getContentSize(), Size(120, 60));
    EXPECT_EQ(pictureOf(drawnQuads().at(0)), other);
    // The new box covers x 440 to 560, so 555 hits. The next tap at 565 misses, though it lies
    // within the old 400 to 600.
    tap({500 + 55, 400}); // inside the new 120 x 60 box
    EXPECT_EQ(recorder.clicks, 1);
    tap({500 + 65, 400}); // inside the old box only
    EXPECT_EQ(recorder.clicks, 1);

    // The arguments are the normal, pressed and disabled pictures. The normal one sets the size
    // back to 200 x 100, and the 120 x 60 disabled one is stretched to fill it.
    button->loadTextures(normal, other, other);
    EXPECT_EQ(button->getContentSize(), Size(200, 100));
    button->setEnabled(false);
    Quad quad = drawnQuads().at(0);
    EXPECT_EQ(pictureOf(quad), other);
    EXPECT_EQ(extentOf(quad), Size(200, 100)) << "every picture is stretched to the button";
}

TEST_F(ButtonTest, PicturesMayBeSpriteFrames) {
    Texture2D* sheet = director()->getTextureCache()->addImage(other);
    ASSERT_NE(sheet, nullptr);
    // The frame is a 40 x 30 part of the 120 x 60 sheet, so the size expected below can come only
    // from the frame and not from its texture.
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::create(sheet, Rect(0, 0, 40, 30), false, Vec2::kZero, Size(40, 30)),
        "pin/normal");
    // PLIST makes the name a key in the sprite frame cache instead of a picture file.
    Button* pin = Button::create("pin/normal", "", "", Widget::TextureResType::PLIST);
    EXPECT_EQ(pin->getContentSize(), Size(40, 30));
    EXPECT_EQ(pin->getNormalTextureName(), "pin/normal");
    // The cache is shared by the whole process, so the entry is taken out again and cannot reach
    // other tests.
    SpriteFrameCache::getInstance()->removeSpriteFrameByName("pin/normal");
}

TEST_F(ButtonTest, AMissingPictureLogsOnceAndLeavesAnEmptyButtonThatCannotBeHit) {
    Button* broken = Button::create("no such picture.png");
    ASSERT_NE(broken, nullptr);
    // Counted right after creation, so the missing picture is reported on loading and not when the
    // button is first drawn.
    EXPECT_EQ(countLogged("no such picture.png"), 1);
    EXPECT_EQ(broken->getContentSize(), Size::kZero);
    broken->setPosition(1500, 700);
    scene->addChild(broken);
    Recorder brokenRecorder;
    brokenRecorder.attach(broken);
    // Taps the exact position of the button: with a size of zero even that point does not count as
    // a hit.
    tap({1500, 700});
    EXPECT_TRUE(brokenRecorder.phases.empty());
    EXPECT_EQ(drawnQuads().size(), 1u) << "only the other button draws";

    // A button made without pictures is still a valid object that listens for touches, ready to be
    // given pictures later.
    Button* empty = Button::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isTouchEnabled());
}

TEST_F(ButtonTest, HitTestingIncludesTheEdgesAndFollowsTheTransform) {
    // The corners (400, 350) and (600, 450) belong to the button, and half a point past the right
    // edge does not.
    EXPECT_TRUE(button->hitTest({400, 350}));
    EXPECT_TRUE(button->hitTest({600, 450}));
    EXPECT_FALSE(button->hitTest({600.5f, 400}));
    // Doubled about its middle, the button covers x 300 to 700, so 690 is inside.
    button->setScale(2);
    EXPECT_TRUE(button->hitTest({690, 400}));
    // Turned, it covers x 400 to 600 and y 200 to 600: 690 falls outside and (500, 590) inside.
    button->setRotation(90); // now 200 wide, 400 high
    EXPECT_FALSE(button->hitTest({690, 400}));
    EXPECT_TRUE(button->hitTest({500, 590}));
    // A scale of 0 has no inverse, so no point can be mapped back into the button's own space; the
    // answer must be a plain false.
    button->setScale(0);
    EXPECT_FALSE(button->hitTest({500, 400})) << "a collapsed button is never hit";
}

TEST_F(ButtonTest, AHiddenOrDisabledAncestorBlocksHits) {
    // Moved under a panel and a plain node between it and the scene.
    button->retain();
    // The extra reference taken above keeps the button alive here, since the scene gives up its
    // own. It is released only once the new parent holds the button.
    button->removeFromParent();
    Panel* panel = Panel::create();
    Node* holder = Node::create();
    scene->addChild(panel);
    panel->addChild(holder);
    holder->addChild(button);
    button->release();

    struct Case {
        const char* name;
        bool holderVisible, panelVisible, panelEnabled, buttonTouchEnabled;
        int clicks;
    };
    const Case cases[] = {
        {"all visible and enabled", true, true, true, true, 1},
        {"plain ancestor hidden", false, true, true, true, 0},
        {"ancestor widget hidden", true, false, true, true, 0},
        {"ancestor widget disabled", true, true, false, true, 0},
        {"touch turned off", true, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets all four flags, so none carries over from the row before and a row can be
        // added anywhere.
        holder->setVisible(c.holderVisible);
        panel->setVisible(c.panelVisible);
        panel->setEnabled(c.panelEnabled);
        button->setTouchEnabled(c.buttonTouchEnabled);
        recorder.clicks = 0;
        tap(kInside);
        EXPECT_EQ(recorder.clicks, c.clicks);
    }
}

TEST_F(ButtonTest, ASwallowedTouchNeverReachesAnAllAtOnceLayerUnderneath) {
    Layer* layer = Layer::create();
    scene->addChild(layer, 0); // under the button
    // Counts both the begin and the end of a touch, so one tap that reaches the layer adds 2.
    int layerTouches = 0;
    auto* listener = EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { ++layerTouches; };
    listener->onTouchesEnded = [&](const std::vector<Touch*>&, Event*) { ++layerTouches; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);

    tap(kInside);
    EXPECT_EQ(recorder.clicks, 1);
    EXPECT_EQ(layerTouches, 0) << "pressing a HUD button must not also make the rider jump";

    tap(kOutside);
    EXPECT_EQ(layerTouches, 2) << "touches beside the button reach the layer";

    // Without swallowing, the same tap serves both: the button clicks again and the layer sees the
    // touch begin and end.
    button->setSwallowTouches(false);
    layerTouches = 0;
    tap(kInside);
    EXPECT_EQ(recorder.clicks, 2);
    EXPECT_EQ(layerTouches, 2);
}

TEST_F(ButtonTest, OnlyTheTopmostOfOverlappingButtonsGetsTheTouch) {
    Button* over = Button::create(other);
    over->setPosition(kInside);
    // The new button is smaller but has the same centre, so kInside lies in both and only the z
    // order can decide.
    scene->addChild(over, 2);
    Recorder overRecorder;
    overRecorder.attach(over);
    tap(kInside);
    EXPECT_EQ(overRecorder.clicks, 1);
    EXPECT_EQ(recorder.clicks, 0);

    // Moved below layer 1, it loses the touch: its count stays at 1 while the first button gets
    // its click.
    scene->reorderChild(over, 0);
    tap(kInside);
    EXPECT_EQ(overRecorder.clicks, 1);
    EXPECT_EQ(recorder.clicks, 1);
}

TEST_F(ButtonTest, ASecondFingerDoesNotTakeOverAHeldButton) {
    touchDown(kInside, 0);
    stepFrames(1);
    // The second finger lands inside the held button, where it would press it if no other touch
    // were in progress.
    touchDown(kInsideToo, 1);
    stepFrames(1);
    touchUp(kInsideToo, 1);
    stepFrames(1);
    // The one phase is BEGAN from the first finger. The second finger's release neither clicks nor
    // clears the highlight.
    EXPECT_EQ(recorder.phases.size(), 1u) << "the second finger is not the button's";
    EXPECT_TRUE(button->isHighlighted());
    touchUp(kInside, 0);
    stepFrames(1);
    EXPECT_EQ(recorder.clicks, 1);
}

TEST_F(ButtonTest, TurningTouchOffWhileHeldDropsTheTouchAndTheHighlight) {
    touchDown(kInside);
    stepFrames(1);
    button->setTouchEnabled(false);
    EXPECT_FALSE(button->isHighlighted());
    touchUp(kInside);
    stepFrames(1);
    // Only BEGAN was reported. Unlike setEnabled(false), which reports CANCELED, turning touch off
    // drops the touch without a word to the listener, so a listener must not count on a closing
    // phase here.
    EXPECT_EQ(recorder.phases.size(), 1u);

    button->setTouchEnabled(true);
    tap(kInside);
    EXPECT_EQ(recorder.clicks, 1) << "a fresh touch works";
}

TEST_F(ButtonTest, AButtonTakenOffTheSceneMidTouchWorksWhenPutBack) {
    touchDown(kInside);
    stepFrames(1);
    // The scene holds the reference that keeps the button alive, so this one must be taken before
    // the removal and given back after the button is added again.
    button->retain();
    button->removeFromParent();
    EXPECT_FALSE(button->isHighlighted());
    // The finger lifts while the button is off the scene. A button that still remembered this
    // touch would turn the next one away as a second finger.
    touchUp(kInside);
    stepFrames(1);
    scene->addChild(button, 1);
    button->release();
    tap(kInside);
    EXPECT_EQ(recorder.clicks, 1) << "the lost touch does not block the next one";
}

namespace {

// Like the bus-stop pin: a button that acts when pressed down.
class PinButton : public Button {
public:
    // Hands the object to the autorelease pool, so the caller must add it to a parent or retain it
    // before the pool drains. If init() fails, it is deleted here and the caller gets null.
    static PinButton* create() {
        auto* pin = new PinButton();
        if (pin->init()) {
            return autoreleased(pin);
        }
        delete pin;
        return nullptr;
    }
    // Runs once the constructor has finished, so setEnabled(false) already reaches this class's
    // own hooks and "disabled" becomes the first entry.
    bool init() override {
        if (!Button::init()) {
            return false;
        }
        loadTextures("normal.png", "normal.png", "disabled.png");
        setEnabled(false);
        return true;
    }

    // The hook calls in the order they came, which lets the test check the sequence and also that
    // no hook ran twice.
    std::vector<std::string> hooks;

protected:
    // None of the three hooks calls the base, which lets the test show that the picture changes
    // without it.
    void onPressStateChangedToPressed() override { hooks.push_back("pressed"); }
    void onPressStateChangedToNormal() override { hooks.push_back("normal"); }
    void onPressStateChangedToDisabled() override { hooks.push_back("disabled"); }
};

} // namespace

TEST_F(ButtonTest, ASubclassHearsThePressedStateHooks) {
    PinButton* pin = PinButton::create();
    ASSERT_NE(pin, nullptr);
    pin->setPosition(1500, 300);
    scene->addChild(pin, 1);
    // A single entry: positioning the pin and adding it to the scene call no hook.
    EXPECT_EQ(pin->hooks, std::vector<std::string>{"disabled"});
    EXPECT_EQ(pictureOf(drawnQuads().back()), disabled);

    tap({1500, 300});
    EXPECT_EQ(pin->hooks, std::vector<std::string>{"disabled"}) << "disabled: never pressed";

    pin->hooks.clear();
    // Enabling calls the "normal" hook by itself, so that entry stands before "pressed" in the
    // list below.
    pin->setEnabled(true);
    touchDown({1500, 300});
    stepFrames(1);
    EXPECT_EQ(pin->hooks, (std::vector<std::string>{"normal", "pressed"}))
        << "pressed on touch-down, before any release";
    touchUp({1500, 300});
    stepFrames(1);
    EXPECT_EQ(pin->hooks, (std::vector<std::string>{"normal", "pressed", "normal"}));
    EXPECT_EQ(pictureOf(drawnQuads().back()), normal)
        << "the look does not depend on the hooks calling the base";
}

TEST_F(ButtonTest, ACallbackMayRemoveAndDestroyItsOwnButton) {
    // Both moments are tried because the button has more to do after BEGAN than after ENDED, and
    // in either case it is destroyed while its own callback is on the stack.
    for (Widget::TouchEventType when :
         {Widget::TouchEventType::BEGAN, Widget::TouchEventType::ENDED}) {
        Button* doomed = Button::create(normal);
        doomed->setPosition(1500, 500);
        scene->addChild(doomed, 1);
        int calls = 0;
        doomed->addTouchEventListener([&, when](Ref* sender, Widget::TouchEventType type) {
            ++calls;
            if (type == when) {
                // The scene held the only reference: gone once the callback returns.
                static_cast<Node*>(sender)->removeFromParent();
            }
        });
        // Until the pool drains it holds a reference too, and the removal in the callback would
        // then not destroy the button.
        stepFrames(1); // drains the autorelease pool
        tap({1500, 500});
        stepFrames(1);
        // Removed at BEGAN, the button hears nothing of the release: 1 call. Removed at ENDED, it
        // has had both: 2 calls.
        EXPECT_EQ(calls, when == Widget::TouchEventType::BEGAN ? 1 : 2);
        EXPECT_EQ(scene->getChildrenCount(), 1u);
    }
    tap(kInside);
    EXPECT_EQ(recorder.clicks, 1) << "the other button still works";
}

TEST_F(ButtonTest, ACallbackMayChangeTheScene) {
    // Stays empty if the callback never ran, which the check below reports before the value is
    // used.
    std::optional<Scene*> next;
    button->addTouchEventListener([&](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED) {
            Scene* scene2 = Scene::create();
            next = scene2;
            director()->replaceScene(TransitionFade::create(0.2f, scene2));
        }
    });
    tap(kInside);
    // Longer than the 0.2 second fade, so the transition has ended and the running scene is the
    // new one and not the transition itself.
    stepSeconds(0.5);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(director()->getRunningScene(), *next);
}

namespace {

// Drawn for real, offscreen, one pixel per design point.
class ButtonPixelTest : public ButtonTest {
protected:
    void useRenderer() override {
        // The height of 1080 is the one pixelAt() uses to turn y over, so the two must change
        // together.
        director()->setRenderer(SdlRenderer::createOffscreen(1920, 1080));
    }
    void TearDown() override {
        // The director is reset while the SDL renderer is still in place. The NullRenderer that
        // follows keeps the offscreen one from staying on for later tests.
        director()->reset();
        director()->setRenderer(std::make_unique<NullRenderer>());
        ButtonTest::TearDown();
    }

    // The colour drawn at a design point in the next frame.
    uint32_t pixelAt(const Vec2& point) {
        Image frame;
        // The pixels are read inside the frame, once it is drawn and before it is presented. The
        // callback refers to the local frame, so it must be cleared before this method returns.
        director()->beforePresent = [&](Renderer& renderer) {
            EXPECT_TRUE(renderer.readPixels(frame));
        };
        stepFrames(1);
        director()->beforePresent = nullptr;
        // Design points count y upward and picture rows count downward: (500, 400) is read from
        // column 500, row 680.
        return frame.pixelRGBA(static_cast<int>(point.x), static_cast<int>(1080 - point.y));
    }
};

} // namespace

TEST_F(ButtonPixelTest, EachStateDrawsItsOwnPicture) {
    EXPECT_EQ(pixelAt(kInside), 0xff0000ffu) << "normal";
    // No frame is stepped here because pixelAt() steps one itself.
    touchDown(kInside);
    EXPECT_EQ(pixelAt(kInside), 0x00ff00ffu) << "pressed";
    touchUp(kInside);
    stepFrames(1);
    button->setEnabled(false);
    EXPECT_EQ(pixelAt(kInside), 0x0000ffffu) << "disabled";
    // One point in from the lower left corner at (400, 350), so a picture drawn too small would
    // leave it bare.
    EXPECT_EQ(pixelAt({401, 351}), 0x0000ffffu) << "the disabled picture covers the button";
    // Two points outside the same corner. The mask drops alpha, so only the colour has to be
    // black.
    EXPECT_EQ(pixelAt({398, 348}) & 0xffffff00u, 0u) << "and nothing beyond it";
}

TEST_F(ButtonPixelTest, WithoutADisabledPictureTheNormalOneIsDrawnDimmed) {
    button->loadTextureDisabled("");
    button->setEnabled(false);
    uint32_t pixel = pixelAt(kInside);
    uint32_t red = pixel >> 24, green = (pixel >> 16) & 0xff;
    // Bounds and not an exact value: the red must be clearly darker than 255 without being near
    // black, which leaves the amount of dimming free to change.
    EXPECT_GT(red, 64u);
    EXPECT_LT(red, 192u);
    // Green stays at 0 as in the normal red picture, so the dimming does not mix in white or grey.
    EXPECT_EQ(green, 0u);
}
