/*
 * Owns one SDL window from open() to close() and turns SDL's event queue into input for the game.
 * pollEvents() drains the queue through translate(), which answers simple events itself and passes
 * window, key and finger events to helpers; they append to the caller's vector in order of
 * arrival. Mouse and fingers both become touches, and their press state is kept between polls, so
 * a move, release or cancel is sent only for a touch whose press was sent. readSizes() keeps the
 * window and drawable sizes in step, which mouse positions are scaled by. pollEvents() does
 * nothing until open() has started the subsystems.
 */
#include "engine/app/Window.h"

#include "engine/base/Log.h"
#include "engine/render/View.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

// SDL counts the starts of each subsystem, so the same mask must be used to start and to stop
// them.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;

// The switch runs first, so W and S become arrows and never reach the letter range below, while A
// and D stay letters. NONE means the key has no use here, and translateKey() then sends nothing.
KeyCode keyCodeFor(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::BACK;
    case SDLK_BACKSPACE:
        return KeyCode::BACKSPACE;
    case SDLK_UP:
    case SDLK_w:
        return KeyCode::UP_ARROW;
    case SDLK_DOWN:
    case SDLK_s:
        return KeyCode::DOWN_ARROW;
    case SDLK_LEFT:
        return KeyCode::LEFT_ARROW;
    case SDLK_RIGHT:
        return KeyCode::RIGHT_ARROW;
    case SDLK_SPACE:
        return KeyCode::SPACE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::ENTER;
    case SDLK_TAB:
        return KeyCode::TAB;
    case SDLK_DELETE:
        return KeyCode::DELETE_KEY;
    case SDLK_PAUSE:
        return KeyCode::PAUSE;
    case SDLK_MENU:
        return KeyCode::MENU;
    default:
        break;
    }
    // Needs KeyCode's letters to be consecutive, as SDL's are: SDLK_c is SDLK_a + 2 and gives
    // KeyCode::A + 2.
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::DIGIT_0) + (key - SDLK_0));
    }
    // SDL places keypad 0 after keypad 9, so the range starts at 1 (keypad 5 gives DIGIT_1 + 4)
    // and 0 has its own test below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::DIGIT_1) + (key - SDLK_KP_1));
    }
    if (key == SDLK_KP_0) {
        return KeyCode::DIGIT_0;
    }
    return KeyCode::NONE;
}

// Buttons become the keys the keyboard sends, so the receiver can't tell a pad from a keyboard:
// the d-pad gives the same codes as the arrow keys.
KeyCode keyCodeForButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return KeyCode::UP_ARROW;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return KeyCode::DOWN_ARROW;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return KeyCode::LEFT_ARROW;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return KeyCode::RIGHT_ARROW;
    case SDL_CONTROLLER_BUTTON_A:
        return KeyCode::SPACE;
    case SDL_CONTROLLER_BUTTON_B:
        return KeyCode::BACK;
    case SDL_CONTROLLER_BUTTON_START:
        return KeyCode::P;
    // The HUD's power-ups, top to bottom, as the keys 1, 2 and 3.
    case SDL_CONTROLLER_BUTTON_X:
        return KeyCode::DIGIT_1;
    case SDL_CONTROLLER_BUTTON_Y:
        return KeyCode::DIGIT_2;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return KeyCode::DIGIT_3;
    default:
        return KeyCode::NONE;
    }
}

InputEvent keyEvent(InputEvent::Type type, KeyCode key) {
    InputEvent event;
    event.type = type;
    event.key = key;
    return event;
}

InputEvent touchEvent(InputEvent::Type type, int id, const Vec2& location) {
    InputEvent event;
    event.type = type;
    event.touchId = id;
    event.location = location;
    return event;
}

} // namespace

Window::~Window() {
    close();
}

// On failure nothing stays started by this call, so the caller may try again. error is written
// only on failure.
bool Window::open(const std::string& title, int width, int height, bool fullscreen,
                  std::string& error) {
    if (window_) {
        error = "the window is already open";
        return false;
    }
    if (width <= 0 || height <= 0) {
        error = "window size " + std::to_string(width) + "x" + std::to_string(height) +
                " must be positive";
        return false;
    }
    // A click that focuses the window is also a touch, as on a phone.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // One start per open window, matched by one stop in close() or in the failure branch below.
    if (!subsystemsStarted_) {
        if (SDL_InitSubSystem(kSubsystems) != 0) {
            error = std::string("cannot start SDL video: ") + SDL_GetError();
            return false;
        }
        subsystemsStarted_ = true;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(kSubsystems);
        subsystemsStarted_ = false;
        return false;
    }
    // Starting as foreground means the focus event of a new window reports nothing, while the
    // first loss of focus is reported.
    fullscreen_ = fullscreen;
    background_ = false;
    // Also gives the size to a view attached before the window was opened.
    readSizes();
    return true;
}

// Works on a half-open or already closed window, since each part is tested first. Pads and window
// go before the subsystems they depend on. Touches still down are forgotten without a
// TOUCH_CANCEL, and the view stays attached for a later open().
void Window::close() {
    for (SDL_GameController* pad : pads_) {
        SDL_GameControllerClose(pad);
    }
    pads_.clear();
    lastPad_ = -1;
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (subsystemsStarted_) {
        SDL_QuitSubSystem(kSubsystems);
        subsystemsStarted_ = false;
    }
    mouseDown_ = false;
    for (Finger& finger : fingers_) {
        finger.active = false;
    }
}

void Window::attachView(View* view) {
    // The pointer is borrowed: the view must outlive this window or be detached with null. Without
    // a window there is no size to tell yet, and open() does it later.
    view_ = view;
    if (view_ && window_) {
        view_->setFrameSize(static_cast<float>(drawableWidth_),
                            static_cast<float>(drawableHeight_));
    }
}

void Window::readSizes() {
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
#if SDL_VERSION_ATLEAST(2, 26, 0)
    SDL_GetWindowSizeInPixels(window_, &drawableWidth_, &drawableHeight_);
#else
    // Older SDL headers lack the pixel query, so window units are taken as pixels and
    // mouseToDesign() scales by 1.
    drawableWidth_ = windowWidth_;
    drawableHeight_ = windowHeight_;
#endif
    // A window reported with no area leaves the view on its last usable size instead of a zero
    // frame.
    if (view_ && drawableWidth_ > 0 && drawableHeight_ > 0) {
        view_->setFrameSize(static_cast<float>(drawableWidth_),
                            static_cast<float>(drawableHeight_));
    }
}

void Window::setFullscreen(bool fullscreen) {
    if (!window_ || fullscreen == fullscreen_) {
        return;
    }
    // fullscreen_ changes only after SDL agrees, so after a refusal the next toggle asks for the
    // same mode again.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        ENGINE_WARN("window: cannot switch fullscreen %s: %s", fullscreen ? "on" : "off",
                    SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
    readSizes();
}

// Appends to out without clearing it. A resize met in the queue updates the attached view at once,
// so when that same view is passed here, later events of the same call are placed with the new
// size.
void Window::pollEvents(std::vector<InputEvent>& out, const View& view) {
    if (!subsystemsStarted_) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        translate(event, out, view);
    }
}

// Mouse events come in window units; the view maps drawable pixels, which differ on HiDPI.
Vec2 Window::mouseToDesign(int x, int y, const View& view) const {
    // With a window 1280 wide and a drawable 2560 wide, scaleX is 2 and a mouse x of 100 becomes
    // pixel 200. A width still unknown (0) falls back to 1 instead of dividing by zero.
    float scaleX = windowWidth_ > 0 ? static_cast<float>(drawableWidth_) / windowWidth_ : 1.0f;
    float scaleY = windowHeight_ > 0 ? static_cast<float>(drawableHeight_) / windowHeight_ : 1.0f;
    return view.windowToDesign({x * scaleX, y * scaleY});
}

void Window::translate(const SDL_Event& event, std::vector<InputEvent>& out, const View& view) {
    switch (event.type) {
    case SDL_QUIT:
        // Only reports the wish to quit; the window stays open until close() is called.
        out.push_back(keyEvent(InputEvent::Type::QUIT, KeyCode::NONE));
        break;
    case SDL_WINDOWEVENT:
        translateWindowEvent(event, out);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translateKey(event, out);
        break;
    // Touch screens also send mouse events made from the fingers; the fingers are used instead.
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
            !mouseDown_) {
            mouseDown_ = true;
            // The location is remembered because a cancel on losing focus has no mouse event to
            // take one from.
            mouseLocation_ = mouseToDesign(event.button.x, event.button.y, view);
            out.push_back(touchEvent(InputEvent::Type::TOUCH_DOWN, 0, mouseLocation_));
        }
        break;
    case SDL_MOUSEMOTION:
        // Movement without the button held is dropped, so there is no hover input.
        if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
            mouseLocation_ = mouseToDesign(event.motion.x, event.motion.y, view);
            out.push_back(touchEvent(InputEvent::Type::TOUCH_MOVE, 0, mouseLocation_));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
            mouseDown_) {
            mouseDown_ = false;
            mouseLocation_ = mouseToDesign(event.button.x, event.button.y, view);
            out.push_back(touchEvent(InputEvent::Type::TOUCH_UP, 0, mouseLocation_));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        translateFinger(event, out, view);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For an added pad SDL puts a device index in which, but for a removed one an instance id.
        // The two are different numbers, hence the different parameters of openPad() and
        // closePad().
        openPad(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        closePad(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        // Set even for a button with no key, so rumble() follows the pad in the player's hands.
        lastPad_ = event.cbutton.which;
        KeyCode key = keyCodeForButton(event.cbutton.button);
        if (key != KeyCode::NONE) {
            out.push_back(keyEvent(event.type == SDL_CONTROLLERBUTTONDOWN
                                       ? InputEvent::Type::KEY_DOWN
                                       : InputEvent::Type::KEY_UP,
                                   key));
        }
        break;
    }
    default:
        break;
    }
}

void Window::translateWindowEvent(const SDL_Event& event, std::vector<InputEvent>& out) {
    if (!window_ || event.window.windowID != SDL_GetWindowID(window_)) {
        return;
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        readSizes();
        break;
    // Minimising usually also takes the focus, so both events tend to arrive; enterBackground()
    // reports only the first. Coming back works the same way.
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        enterBackground(true, out);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
        enterBackground(false, out);
        break;
    default:
        break;
    }
}

// Losing focus with a finger or the button down cancels those touches: their release may
// never arrive.
void Window::enterBackground(bool background, std::vector<InputEvent>& out) {
    if (background == background_) {
        return;
    }
    background_ = background;
    if (background) {
        // Cancels go out before ENTER_BACKGROUND, so the game has no touch left down when it is
        // told. Clearing the flags also makes a late move or release of these touches be ignored.
        if (mouseDown_) {
            mouseDown_ = false;
            out.push_back(touchEvent(InputEvent::Type::TOUCH_CANCEL, 0, mouseLocation_));
        }
        for (int slot = 0; slot < kMaxFingers; ++slot) {
            if (fingers_[slot].active) {
                fingers_[slot].active = false;
                out.push_back(
                    touchEvent(InputEvent::Type::TOUCH_CANCEL, slot + 1, fingers_[slot].location));
            }
        }
    }
    out.push_back(keyEvent(background ? InputEvent::Type::ENTER_BACKGROUND
                                      : InputEvent::Type::ENTER_FOREGROUND,
                           KeyCode::NONE));
}

void Window::translateKey(const SDL_Event& event, std::vector<InputEvent>& out) {
    const SDL_KeyboardEvent& key = event.key;
    bool down = event.type == SDL_KEYDOWN;
    // A held key gives one KEY_DOWN. It also keeps a held Alt+Enter from flipping the mode over
    // and over.
    if (down && key.repeat) {
        return;
    }
    SDL_Keycode sym = key.keysym.sym;
    bool isEnter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    // F11 is taken on press and release alike, so the game sees neither. For Enter only the press
    // is tested with Alt, since Alt may be let go first.
    if (sym == SDLK_F11 || (isEnter && down && (key.keysym.mod & KMOD_ALT))) {
        if (down) {
            setFullscreen(!fullscreen_);
            swallowEnterUp_ = isEnter;
        }
        return;
    }
    // Drops one release and clears the flag, so the next plain Enter reaches the game whole.
    if (isEnter && !down && swallowEnterUp_) {
        swallowEnterUp_ = false;
        return;
    }
    KeyCode code = keyCodeFor(sym);
    if (code != KeyCode::NONE) {
        out.push_back(keyEvent(down ? InputEvent::Type::KEY_DOWN : InputEvent::Type::KEY_UP, code));
    }
}

// Fingers get touch ids 1 and up (0 is the mouse), the lowest free one first, so a finger's id
// stays the same from its press to its release.
void Window::translateFinger(const SDL_Event& event, std::vector<InputEvent>& out,
                             const View& view) {
    const SDL_TouchFingerEvent& touch = event.tfinger;
    if (touch.touchId == SDL_MOUSE_TOUCHID) {
        return; // made up from the mouse, which is handled as itself
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, so they are scaled by the
    // frame in pixels: 0.5 of 2560 is pixel 1280. The mouse's HiDPI scaling isn't needed here.
    const Size& frame = view.getFrameSize();
    Vec2 location = view.windowToDesign({touch.x * frame.width, touch.y * frame.height});
    int slot = -1;
    for (int i = 0; i < kMaxFingers; ++i) {
        // Finger ids are matched together with their device, as two touch devices may use the same
        // id.
        if (fingers_[i].active && fingers_[i].device == touch.touchId &&
            fingers_[i].finger == touch.fingerId) {
            slot = i;
            break;
        }
    }
    if (event.type == SDL_FINGERDOWN) {
        if (slot >= 0) {
            return; // already down: a duplicate press
        }
        // With fingers 1 and 2 down, lifting the first frees its slot, and the next press gets id
        // 1 again.
        for (int i = 0; i < kMaxFingers && slot < 0; ++i) {
            if (!fingers_[i].active) {
                slot = i;
            }
        }
        if (slot < 0) {
            return; // more fingers than we track
        }
        fingers_[slot] = {touch.touchId, touch.fingerId, true, location};
        out.push_back(touchEvent(InputEvent::Type::TOUCH_DOWN, slot + 1, location));
        return;
    }
    if (slot < 0) {
        return; // a finger we never saw go down (or cancelled)
    }
    fingers_[slot].location = location;
    if (event.type == SDL_FINGERMOTION) {
        out.push_back(touchEvent(InputEvent::Type::TOUCH_MOVE, slot + 1, location));
    } else {
        // The slot is freed but keeps its old values; active alone decides whether they count.
        fingers_[slot].active = false;
        out.push_back(touchEvent(InputEvent::Type::TOUCH_UP, slot + 1, location));
    }
}

void Window::openPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    // The device index can shift as pads come and go, so pads are told apart by instance id, which
    // stays fixed while a pad is connected.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* pad : pads_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) {
            return; // reported again (SDL announces pads present at start-up too)
        }
    }
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        ENGINE_WARN("window: cannot open gamepad %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(pad);
    ENGINE_LOG("window: gamepad connected: %s", name ? name : "unnamed");
    pads_.push_back(pad);
}

void Window::closePad(int32_t instanceId) {
    auto found = std::find_if(pads_.begin(), pads_.end(), [instanceId](SDL_GameController* pad) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instanceId;
    });
    if (found != pads_.end()) {
        SDL_GameControllerClose(*found);
        pads_.erase(found);
        ENGINE_LOG("window: gamepad disconnected");
    }
    // Forgets the pad even if it was not in the list, so rumble() falls back to the first one
    // connected.
    if (lastPad_ == instanceId) {
        lastPad_ = -1;
    }
}

void Window::rumble(int milliseconds) {
    // A negative time would turn into a huge unsigned one in the call below, so it is stopped
    // here.
    if (pads_.empty() || milliseconds <= 0) {
        return;
    }
    // The first pad serves until a button press has named another, or after that one was
    // unplugged.
    SDL_GameController* target = pads_.front();
    for (SDL_GameController* pad : pads_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == lastPad_) {
            target = pad;
        }
    }
    // Pads without motors refuse quietly; a phone's vibration is optional too.
    SDL_GameControllerRumble(target, 0x8000, 0xC000, static_cast<Uint32>(milliseconds));
}

} // namespace engine
