// The desktop window: opens it (resizable, windowed or desktop fullscreen), turns SDL's mouse,
// finger, keyboard, gamepad and focus events into the engine's InputEvents in design points,
// toggles fullscreen on F11 and Alt+Enter, and rumbles the gamepad. The desktop program owns one.
#pragma once

#include "engine/base/Vec2.h"
#include "engine/events/InputEvent.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace engine {

class View;

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts SDL's video and gamepad subsystems and opens the window; width and height are the
    // windowed size in screen units. False, with the reason in error, on failure.
    bool open(const std::string& title, int width, int height, bool fullscreen, std::string& error);
    void close();
    bool isOpen() const { return window_ != nullptr; }

    // The view is told the drawable size (pixels) now and after every resize; null detaches.
    void attachView(View* view);

    // Appends the events that arrived since the last call, located with the view's mapping.
    void pollEvents(std::vector<InputEvent>& out, const View& view);

    // Desktop fullscreen (the desktop's resolution, no mode change) or windowed.
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const { return fullscreen_; }

    // Rumbles the gamepad last used (or the first connected); nothing without one.
    void rumble(int milliseconds);
    bool hasGamepad() const { return !pads_.empty(); }

    SDL_Window* sdlWindow() const { return window_; }
    // The drawable area in pixels (larger than the window's size on HiDPI screens).
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }

private:
    struct Finger {
        int64_t device = 0;
        int64_t finger = 0;
        bool active = false;
        Vec2 location;
    };
    static constexpr int kMaxFingers = 10;

    void translate(const SDL_Event& event, std::vector<InputEvent>& out, const View& view);
    void translateWindowEvent(const SDL_Event& event, std::vector<InputEvent>& out);
    void translateKey(const SDL_Event& event, std::vector<InputEvent>& out);
    void translateFinger(const SDL_Event& event, std::vector<InputEvent>& out, const View& view);
    void enterBackground(bool background, std::vector<InputEvent>& out);
    void readSizes();
    Vec2 mouseToDesign(int x, int y, const View& view) const;
    void openPad(int deviceIndex);
    void closePad(int32_t instanceId);

    SDL_Window* window_ = nullptr;
    bool subsystemsStarted_ = false;
    View* view_ = nullptr;
    bool fullscreen_ = false;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;

    bool background_ = false;
    bool mouseDown_ = false;
    Vec2 mouseLocation_;
    Finger fingers_[kMaxFingers];
    // The Enter key-up that follows Alt+Enter belongs to the toggle, not to the game.
    bool swallowEnterUp_ = false;

    std::vector<_SDL_GameController*> pads_;
    int32_t lastPad_ = -1; // instance id of the pad that last sent a button
};

} // namespace engine
