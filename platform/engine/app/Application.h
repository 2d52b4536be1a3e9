// The application object the game's delegate derives from: the launch and background/foreground
// hooks, and opening a web address. One per process; the platform's program makes it run.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();

    static Application* getInstance();

    // Sets up the game and runs the first scene; false stops the program.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Opens a web address in the user's browser (through the platform's opener). Only http and
    // https addresses are opened; anything else is refused with a log line. Returns whether the
    // opener was started.
    bool openURL(const std::string& url);
    // Replaces how addresses are opened (the desktop uses xdg-open; tests record).
    void setURLOpener(std::function<bool(const std::string&)> opener);

    // Opens an http or https address with the desktop's opener (xdg-open), without a shell;
    // refuses anything else with a log line.
    static bool openInBrowser(const std::string& url);

    // Hooks the director's background/foreground input to the two hooks above (defined with the
    // engine context, core/, which sees the director; app/ stays below the scene graph).
    void connectToDirector();

private:
    std::function<bool(const std::string&)> opener_;
};

} // namespace engine
