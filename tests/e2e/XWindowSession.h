// The real program in a real window: a private Xvfb display, the program started on it with its
// output in a file the test reads as it goes, and real X input sent by xdotool (mouse clicks in
// the window's own pixels, keys, a resize). Used where a test must go through the window system
// as a player does; such tests skip when Xvfb or xdotool is not installed.
#pragma once

#include <string>
#include <sys/types.h>

class XWindowSession {
public:
    // Whether Xvfb and xdotool can be run; why not in why.
    static bool available(std::string& why);

    // folder: where the display's and the program's files go (the test's own temporary folder).
    explicit XWindowSession(std::string folder);
    // Stops the program and the display if they still run.
    ~XWindowSession();
    XWindowSession(const XWindowSession&) = delete;
    XWindowSession& operator=(const XWindowSession&) = delete;

    // Starts a display of that size on a number nobody uses; false if it did not start.
    bool startDisplay(int width = 3000, int height = 1400);
    // Starts `vantu-viror --data-dir DATADIR --mute --log-level info OPTIONS` in a window on
    // the display, with the e2e tests' environment; waits for its window. False when no window
    // came within the seconds.
    bool launch(const std::string& dataDir, const std::string& options, double seconds = 30);

    // Waits until the program has printed text `times` times in all; false at the time limit.
    bool waitFor(const std::string& text, int times = 1, double seconds = 30);
    // A left click at the window's own pixel x, y (top-left origin).
    void click(int x, int y);
    // An X key name, as xdotool takes it ("Escape", "space", "p").
    void key(const std::string& name);
    // The window's new size in pixels; waits a little for the program to see it.
    void resize(int width, int height);
    // Waits for the program to end by itself; its exit status, or -1 when it had to be killed.
    int finish(double seconds = 30);
    // What the program printed so far.
    std::string output() const;

private:
    // Runs xdotool on the display with the arguments; its output.
    std::string xdotool(const std::string& arguments) const;
    static void stop(pid_t& pid);

    std::string folder_;
    std::string display_;
    std::string window_;
    pid_t xvfb_ = -1;
    pid_t program_ = -1;
};
