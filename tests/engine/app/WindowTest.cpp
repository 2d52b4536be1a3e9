/*
 * Feeds hand-made SDL events to a window and checks the InputEvents that come back. Each test
 * pushes events onto SDL's queue, then polls once: pollEvents drains the queue and also carries
 * out the side effects, such as resizing the view or toggling fullscreen. The window keeps state
 * between events (held touches, finger ids, focus, fullscreen), so the order of the pushes is part
 * of each test. Expected locations rest on the fixture's sizes, a 640 x 360 window under a 1920 x
 * 1080 design, which makes one window pixel three design points.
 */
#include "engine/app/Window.h"

#include "engine/render/View.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

namespace {

using Type = InputEvent::Type;

// A real window on SDL's dummy video driver, fed with synthetic SDL events.
class WindowTest : public ::testing::Test {
protected:
    // The driver variable is set before open, because SDL reads it when its video subsystem
    // starts. The final 1 overwrites a value already in the environment, so a developer's own
    // setting can't bring up a visible window.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        ASSERT_TRUE(window_.open("test", 640, 360, false, error)) << error;
        // 1920 / 640 and 1080 / 360 are both 3, so neither axis is stretched more than the other
        // and the expected points can be worked out by hand.
        view_.setDesignResolutionSize(1920, 1080, View::Policy::EXACT_FIT);
        window_.attachView(&view_);
        poll(); // whatever opening the window queued
    }

    // Returns just the events gathered since the previous poll, as the vector starts empty. Call
    // it even when the result isn't needed, since a pushed event has no effect on the window until
    // then.
    std::vector<InputEvent> poll() {
        std::vector<InputEvent> events;
        window_.pollEvents(events, view_);
        return events;
    }
    // SDL copies the event, so a local one will do. A result of 1 means queued; 0 means an event
    // filter dropped it. The ASSERT leaves this helper only, and the calling test carries on.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // The state field stays 0, which is SDL_RELEASED, even for a press: the window has to tell
    // down from up by the event type.
    static void pushKey(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        event.key.repeat = repeat;
        push(event);
    }
    // Motion and button events lay out their fields differently inside the SDL_Event union, so
    // each needs its own branch. The motion's button state stays 0, so a drag is recognised only
    // because the window remembers the earlier press.
    static void pushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                          Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.which = which;
        } else {
            event.button.x = x;
            event.button.y = y;
            event.button.button = button;
            event.button.which = which;
        }
        push(event);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards.
    // The default device is arbitrary; it just has to differ from SDL_MOUSE_TOUCHID.
    static void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y,
                           SDL_TouchID device = 7) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = device;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        push(event);
    }
    // Needs the open window for its id, hence not static like the other helpers. The data fields
    // stay 0, so it suits events without a payload, such as focus changes, but not a resize.
    void pushWindow(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.windowID = SDL_GetWindowID(window_.sdlWindow());
        push(event);
    }

    // GoogleTest builds a new fixture for each test, so held touches, finger ids and the
    // fullscreen flag start afresh.
    Window window_;
    View view_;
};

} // namespace

TEST_F(WindowTest, ReportsItsDrawableSizeToTheView) {
    EXPECT_EQ(view_.getFrameSize(), Size(640, 360));
    EXPECT_EQ(window_.drawableWidth(), 640);
    SDL_SetWindowSize(window_.sdlWindow(), 1000, 500);
    poll();
    EXPECT_EQ(view_.getFrameSize(), Size(1000, 500));
}

// Of seven events only the left button's press, drag and release count. The y axis is flipped
// after scaling: pixel (320, 90) becomes (960, 1080 - 270) = (960, 810), and the top right corner
// (640, 0) becomes (1920, 1080).
TEST_F(WindowTest, TheLeftButtonIsTouchZeroInDesignPointsWithYUp) {
    pushMouse(SDL_MOUSEMOTION, 10, 10); // not pressed: no touch
    pushMouse(SDL_MOUSEBUTTONDOWN, 320, 180);
    pushMouse(SDL_MOUSEMOTION, 320, 90);
    pushMouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
    pushMouse(SDL_MOUSEBUTTONUP, 640, 0);
    pushMouse(SDL_MOUSEMOTION, 20, 20);
    // SDL can make a mouse event out of a touch. The finger event already reports that touch, so
    // taking both would count it twice.
    pushMouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID); // from a finger
    std::vector<InputEvent> events = poll();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, Type::TOUCH_DOWN);
    EXPECT_EQ(events[0].touchId, 0);
    EXPECT_TRUE(events[0].location.fuzzyEquals({960, 540}, 0.01f));
    EXPECT_EQ(events[1].type, Type::TOUCH_MOVE);
    EXPECT_TRUE(events[1].location.fuzzyEquals({960, 810}, 0.01f)) << "moving up raises y";
    EXPECT_EQ(events[2].type, Type::TOUCH_UP);
    EXPECT_TRUE(events[2].location.fuzzyEquals({1920, 1080}, 0.01f));
}

// Id 0 belongs to the mouse, so fingers start at 1. Finger 1000 gets 1 and 2000 gets 2; once 1000
// lifts, 3000 takes 1 while 2 is still held. A position (0.1, 0.1) becomes (192, 1080 - 108) =
// (192, 972).
TEST_F(WindowTest, FingersGetTheirOwnIdsAndNormalisedPositions) {
    pushFinger(SDL_FINGERDOWN, 1000, 0.5f, 0.25f);
    pushFinger(SDL_FINGERDOWN, 2000, 0.0f, 1.0f);
    pushFinger(SDL_FINGERMOTION, 1000, 0.75f, 0.25f);
    pushFinger(SDL_FINGERUP, 1000, 0.75f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 3000, 0.1f, 0.1f);                 // takes the freed id
    pushFinger(SDL_FINGERMOTION, 4000, 0.1f, 0.1f);               // never went down
    pushFinger(SDL_FINGERDOWN, 1, 0.3f, 0.3f, SDL_MOUSE_TOUCHID); // made from the mouse
    std::vector<InputEvent> events = poll();
    ASSERT_EQ(events.size(), 5u);
    struct Expected {
        Type type;
        int id;
        Vec2 location;
    };
    const Expected expected[] = {
        {Type::TOUCH_DOWN, 1, {960, 810}},  {Type::TOUCH_DOWN, 2, {0, 0}},
        {Type::TOUCH_MOVE, 1, {1440, 810}}, {Type::TOUCH_UP, 1, {1440, 540}},
        {Type::TOUCH_DOWN, 1, {192, 972}},
    };
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].type, expected[i].type) << i;
        EXPECT_EQ(events[i].touchId, expected[i].id) << i;
        EXPECT_TRUE(events[i].location.fuzzyEquals(expected[i].location, 0.05f))
            << i << ": " << events[i].location.x << "," << events[i].location.y;
    }
}

TEST_F(WindowTest, MapsKeysAndIgnoresRepeats) {
    const std::pair<SDL_Keycode, KeyCode> table[] = {
        {SDLK_ESCAPE, KeyCode::BACK},
        {SDLK_BACKSPACE, KeyCode::BACKSPACE},
        {SDLK_UP, KeyCode::UP_ARROW},
        {SDLK_w, KeyCode::UP_ARROW},
        {SDLK_DOWN, KeyCode::DOWN_ARROW},
        {SDLK_s, KeyCode::DOWN_ARROW},
        {SDLK_LEFT, KeyCode::LEFT_ARROW},
        {SDLK_RIGHT, KeyCode::RIGHT_ARROW},
        {SDLK_SPACE, KeyCode::SPACE},
        {SDLK_RETURN, KeyCode::ENTER},
        {SDLK_p, KeyCode::P},
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_q, KeyCode::Q},
        {SDLK_1, KeyCode::DIGIT_1},
        {SDLK_3, KeyCode::DIGIT_3},
        {SDLK_0, KeyCode::DIGIT_0},
        {SDLK_KP_2, KeyCode::DIGIT_2},
        {SDLK_KP_0, KeyCode::DIGIT_0},
    };
    // Each row is polled by itself: three pushes must give exactly two events, and a failure names
    // its key.
    for (const auto& [sym, code] : table) {
        pushKey(SDL_KEYDOWN, sym);
        pushKey(SDL_KEYDOWN, sym, KMOD_NONE, 1); // held: the repeat is dropped
        pushKey(SDL_KEYUP, sym);
        std::vector<InputEvent> events = poll();
        ASSERT_EQ(events.size(), 2u) << SDL_GetKeyName(sym);
        EXPECT_EQ(events[0].type, Type::KEY_DOWN);
        EXPECT_EQ(events[0].key, code) << SDL_GetKeyName(sym);
        EXPECT_EQ(events[1].type, Type::KEY_UP);
        EXPECT_EQ(events[1].key, code) << SDL_GetKeyName(sym);
    }
    pushKey(SDL_KEYDOWN, SDLK_F5); // not one of ours
    EXPECT_TRUE(poll().empty());
}

TEST_F(WindowTest, F11AndAltEnterToggleFullscreenWithoutReachingTheGame) {
    ASSERT_FALSE(window_.isFullscreen());
    pushKey(SDL_KEYDOWN, SDLK_F11);
    pushKey(SDL_KEYUP, SDLK_F11);
    EXPECT_TRUE(poll().empty());
    EXPECT_TRUE(window_.isFullscreen());

    // The second toggle has to lead back to windowed mode, which shows that both shortcuts switch
    // the same state. The release is swallowed as well, or the game would see a key go up that
    // never went down.
    pushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    pushKey(SDL_KEYUP, SDLK_RETURN, KMOD_LALT);
    EXPECT_TRUE(poll().empty());
    EXPECT_FALSE(window_.isFullscreen());

    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    std::vector<InputEvent> events = poll();
    ASSERT_EQ(events.size(), 1u) << "a plain Enter still reaches the game";
    EXPECT_EQ(events[0].key, KeyCode::ENTER);
}

TEST_F(WindowTest, GamepadButtonsActAsKeys) {
    const std::pair<Uint8, KeyCode> table[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::UP_ARROW},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::DOWN_ARROW},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::LEFT_ARROW},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::RIGHT_ARROW},
        {SDL_CONTROLLER_BUTTON_A, KeyCode::SPACE},
        {SDL_CONTROLLER_BUTTON_B, KeyCode::BACK},
        {SDL_CONTROLLER_BUTTON_START, KeyCode::P},
        {SDL_CONTROLLER_BUTTON_X, KeyCode::DIGIT_1},
        {SDL_CONTROLLER_BUTTON_Y, KeyCode::DIGIT_2},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::DIGIT_3},
    };
    for (const auto& [button, code] : table) {
        // The button field alone picks the key, and the presses are translated although no
        // controller is open, as the hasGamepad check below confirms.
        for (Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.cbutton.button = button;
            push(event);
        }
        std::vector<InputEvent> events = poll();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].type, Type::KEY_DOWN);
        EXPECT_EQ(events[0].key, code);
        EXPECT_EQ(events[1].type, Type::KEY_UP);
        EXPECT_EQ(events[1].key, code);
    }
    EXPECT_FALSE(window_.hasGamepad());
    window_.rumble(100); // no pad: nothing happens
}

// Losing focus cancels both touches before the single ENTER_BACKGROUND, so the game can let go of
// them first. Minimising adds nothing to the focus loss, and the restore with two focus gains
// yields one ENTER_FOREGROUND.
TEST_F(WindowTest, FocusChangesAreReportedOnceAndCancelHeldTouches) {
    pushMouse(SDL_MOUSEBUTTONDOWN, 320, 180);
    pushFinger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushMouse(SDL_MOUSEBUTTONUP, 320, 180); // its touch was already cancelled
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);

    std::vector<InputEvent> events = poll();
    std::vector<Type> types;
    for (const InputEvent& e : events) {
        types.push_back(e.type);
    }
    const std::vector<Type> expected{
        Type::TOUCH_DOWN,       Type::TOUCH_DOWN,       Type::TOUCH_CANCEL, Type::TOUCH_CANCEL,
        Type::ENTER_BACKGROUND, Type::ENTER_FOREGROUND, Type::QUIT};
    EXPECT_EQ(types, expected);
    // Repeats the size check as an ASSERT, because the EXPECT above doesn't stop the test and the
    // next lines index into events.
    ASSERT_EQ(events.size(), expected.size());
    EXPECT_EQ(events[2].touchId, 0);
    EXPECT_EQ(events[3].touchId, 1);
}

// Uses a bare Window rather than the fixture, whose SetUp would already have opened one. A zero
// width alone is enough to be refused, with a reason left in error.
TEST(Window, RefusesABadSize) {
    Window window;
    std::string error;
    EXPECT_FALSE(window.open("test", 0, 100, false, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(window.isOpen());
}
