#include "desktop/DesktopProgram.h"

#include "app/AppDelegate.h"
#include "autopilot/Autopilot.h"
#include "desktop/DesktopHost.h"
#include "desktop/PauseOverlay.h"
#include "desktop/QuitDialog.h"
#include "desktop/ScreenshotWriter.h"
#include "desktop/ScriptPlayer.h"
#include "desktop/ScriptRecorder.h"
#include "desktop/StartScreens.h"
#include "engine/app/Application.h"
#include "engine/app/Window.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/base/UserFolders.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/View.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "levels/BustopSelect.h"
#include "run/GameHUD.h"
#include "screens/MainScene.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <thread>
#include <unistd.h>

namespace desktop {

using namespace engine;

namespace {

constexpr int kHeadlessWidth = 1920;
constexpr int kHeadlessHeight = 1080;
// How the 16:9 picture meets a window of another shape: "letterbox" (whole, centred, with bars)
// or "exact" (stretched to fill, as on the phone).
constexpr char kDisplayFitKey[] = "display.fit";

// Where the program itself lies, so the Resources beside it (or installed next to it) are found
// whatever the working directory is.
std::filesystem::path programDirectory() {
    // The error_code overload does not throw, so a system without /proc falls back to the working
    // directory.
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}

// Takes the first candidate that exists. A program in /usr/bin tries /usr/bin/Resources, then
// /usr/bin/../share/vantu-viror/Resources, which is returned as /usr/share/vantu-viror/Resources.
// With neither present the first path is returned all the same, so the result need not exist.
std::string defaultAssetsDirectory() {
    std::filesystem::path dir = programDirectory();
    for (const std::filesystem::path& candidate :
         {dir / "Resources", dir / ".." / "share" / "vantu-viror" / "Resources"}) {
        std::error_code error;
        if (std::filesystem::is_directory(candidate, error)) {
            return std::filesystem::weakly_canonical(candidate).string();
        }
    }
    return (dir / "Resources").string();
}

// Files of the game's Resources that every start reads, one or more from each folder: a folder
// without them is not the game's (an empty --assets, a build whose art was never drawn).
const char* const kResourcesLandmarks[] = {"scene3/coin.plist",     "scene3/withoutpowerups.plist",
                                           "scene4/MainScene.csb",  "scene4/GamePlay.csb",
                                           "scene4/hud.csb",        "sounds/theme.aac",
                                           "sounds/vantu_sound.aac"};

// The landmarks missing under folder, joined by ", "; empty when all are there.
std::string missingResources(const std::filesystem::path& folder) {
    std::string missing;
    for (const char* name : kResourcesLandmarks) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(folder / name, error))
            missing += (missing.empty() ? "" : ", ") + std::string(name);
    }
    return missing;
}

} // namespace

struct DesktopProgram::State {
    AppDelegate app;
    std::unique_ptr<PauseOverlay> pause;
    std::unique_ptr<QuitDialog> quit;
    std::unique_ptr<Window> window;
    std::unique_ptr<DesktopHost> host;
    std::optional<ScriptPlayer> player;
    std::unique_ptr<ScriptRecorder> recorder;
    std::optional<ScreenshotWriter> screenshots; // with a script
    // Null while nobody but the player or the script steers; switchAutopilot creates and drops it.
    std::unique_ptr<Autopilot> autopilot;
    // What the autopilot sent after the last frame, for the next one.
    std::vector<InputEvent> autopilotInput;
    // Stops reached by autopilots a script has switched off.
    int autopilotStops = 0;
    // Files asked for by saveScreenshot, written and cleared by the beforePresent hook.
    std::vector<std::string> pendingShots;
    bool quitRequested = false;
    bool fileError = false;
};

DesktopProgram::DesktopProgram(Options options)
    : options_(std::move(options)), state_(std::make_unique<State>()) {}

DesktopProgram::~DesktopProgram() = default;

bool DesktopProgram::setUpFiles(std::string& error) {
    FileUtils* files = FileUtils::getInstance();
    if (!options_.dataDir.empty()) {
        std::error_code fsError;
        std::filesystem::create_directories(options_.dataDir, fsError);
        if (!std::filesystem::is_directory(options_.dataDir, fsError)) {
            error = "--data-dir " + options_.dataDir + ": not a directory that can be made";
            state_->fileError = true;
            return false;
        }
        files->setWritablePath(options_.dataDir);
    }
    std::error_code fsError;
    if (!options_.assetsDir.empty() &&
        !std::filesystem::is_directory(options_.assetsDir, fsError)) {
        error = "--assets " + options_.assetsDir + ": no such directory";
        state_->fileError = true;
        return false;
    }
    // Absolute, since the loaders look up again the paths a lookup gives them.
    std::string assets =
        options_.assetsDir.empty()
            ? defaultAssetsDirectory()
            : std::filesystem::absolute(options_.assetsDir, fsError).lexically_normal().string();
    if (const std::string missing = missingResources(assets); !missing.empty()) {
        error = options_.assetsDir.empty()
                    ? "the game's Resources are not in " + assets + " (missing " + missing +
                          "): build the game (scripts/play) or give --assets DIR"
                    : "--assets " + options_.assetsDir + ": not the game's Resources (missing " +
                          missing + ")";
        state_->fileError = true;
        return false;
    }
    files->setSearchPaths({assets});

    // Settings files, later ones winning; VANTU_* environment variables override them all.
    // No user settings file without a config folder (UserFolders logs why).
    const std::string userConfig = UserFolders::configHome();
    Config& config = Config::getInstance();
    if (!userConfig.empty()) {
        config.loadFile(userConfig + "vantu-viror/vantu-viror.conf");
    }
    config.loadFile(files->getWritablePath() + "vantu-viror.conf");
    return true;
}

// Leaves the director with a renderer and a view of matching size. In a window the view is
// attached to the window; offscreen its frame size is set by hand.
bool DesktopProgram::setUpRenderer(std::string& error) {
    Director* director = Director::getInstance();
    std::unique_ptr<SdlRenderer> renderer;
    if (options_.headless) {
        // Both expressions test the whole pair, so width and height change together: 1280 by 720
        // becomes 1920 by 1080, while 1280 by 800 is kept as given.
        int width =
            options_.width == 1280 && options_.height == 720 ? kHeadlessWidth : options_.width;
        int height =
            options_.width == 1280 && options_.height == 720 ? kHeadlessHeight : options_.height;
        renderer = SdlRenderer::createOffscreen(width, height);
        director->getView().setFrameSize(static_cast<float>(width), static_cast<float>(height));
    } else {
        state_->window = std::make_unique<Window>();
        bool fullscreen = options_.windowMode == Options::WindowMode::FULLSCREEN;
        // The window fills in `error` itself, so it is passed on unchanged.
        if (!state_->window->open("Vantu Viror", options_.width, options_.height, fullscreen,
                                  error)) {
            return false;
        }
        state_->window->attachView(&director->getView());
        renderer = SdlRenderer::createForWindow(state_->window->sdlWindow());
    }
    if (!renderer) {
        error = "could not create a renderer";
        return false;
    }
    Log::write(LogLevel::INFO, "desktop", "renderer: %s%s", renderer->name().c_str(),
               options_.headless ? " (offscreen)" : "");
    // The name is logged first because the move leaves `renderer` empty.
    director->setRenderer(std::move(renderer));
    return true;
}

bool DesktopProgram::loadScript(std::string& error) {
    std::error_code fsError;
    if (!options_.shotsDir.empty()) {
        std::filesystem::create_directories(options_.shotsDir, fsError);
        if (!std::filesystem::is_directory(options_.shotsDir, fsError)) {
            error = "--shots " + options_.shotsDir + ": not a directory that can be made";
            return false;
        }
    }
    if (!options_.scriptFile.empty()) {
        std::string text;
        std::string readError;
        if (!readInputScriptFile(options_.scriptFile, text, readError)) {
            error = "--script " + options_.scriptFile + ": " + readError;
            return false;
        }
        std::vector<ScriptCommand> commands;
        std::string parseError;
        if (!parseInputScript(text, commands, parseError)) {
            error = options_.scriptFile + ":" + parseError;
            return false;
        }
        state_->player.emplace(commands);
        // The script's pictures go beside it unless --shots says where.
        std::filesystem::path shots = options_.shotsDir;
        if (shots.empty()) {
            shots = std::filesystem::path(options_.scriptFile).parent_path();
        }
        state_->screenshots.emplace(std::filesystem::absolute(shots.empty() ? "." : shots, fsError)
                                        .lexically_normal()
                                        .string());
    }
    if (!options_.recordFile.empty()) {
        // Refuse a file that cannot take the recording now rather than lose the session.
        state_->recorder = std::make_unique<ScriptRecorder>(options_.recordFile);
        std::string recordError;
        if (!state_->recorder->open(recordError)) {
            error = "--record " + options_.recordFile + ": " + recordError;
            return false;
        }
    }
    return true;
}

// Only queues the name. The pixels are read later in the same pass of the loop, when the frame has
// been drawn.
void DesktopProgram::saveScreenshot(const std::string& file) {
    state_->pendingShots.push_back(file);
}

void DesktopProgram::paceFrame(double frameStart) {
    // Hold the frame interval whatever the display's refresh rate: the run moves per frame.
    double interval = Director::getInstance()->getAnimationInterval();
    // Counted from this frame's own start, so a late frame is not made up for by shorter ones
    // after it.
    double wake = frameStart + interval;
    double now = Clock::monotonicSeconds();
    // Sleeping may overshoot, so the last millisecond is spent yielding. With a 16.7 ms interval
    // and 5 ms used, 11.7 ms remain: it sleeps 10.7 ms and yields for the rest. With 2 ms or less
    // left it does not sleep.
    if (wake - now > 0.002) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wake - now - 0.001));
    }
    while (Clock::monotonicSeconds() < wake) {
        std::this_thread::yield();
    }
}

// Switching on while one rides, or off while none does, changes nothing, so a script may repeat
// itself.
void DesktopProgram::switchAutopilot(int on, std::vector<InputEvent>& events) {
    if (on == 1 && !state_->autopilot) {
        state_->autopilot = std::make_unique<Autopilot>();
        Log::write(LogLevel::INFO, "desktop", "autopilot: on");
    } else if (on == 0 && state_->autopilot) {
        // The releases and the stop count must be taken before reset() destroys the autopilot;
        // otherwise keys or touches would stay held and its stops would drop out of the final
        // total.
        state_->autopilot->letGo(events);
        state_->autopilotStops += state_->autopilot->getStopsReached();
        state_->autopilot.reset();
        Log::write(LogLevel::INFO, "desktop", "autopilot: off");
    }
}

int DesktopProgram::run() {
    const int startStatus = start();
    if (startStatus != kStarted) {
        return startStatus;
    }
    installHost();
    std::string error;
    if (!launchGame(error)) {
        Log::write(LogLevel::ERROR, "desktop", "%s", error.c_str());
        Director::getInstance()->reset();
        return 2;
    }
    const long frames = runFrames();
    finish(frames);
    return 0;
}

int DesktopProgram::start() {
    Log::setLevel(options_.logLevel);
    if (options_.headless) {
        Clock::useDrivenTime();
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (options_.mute) {
        AudioEngine::getInstance()->useNullDevice();
    }
    std::string error;
    if (!setUpFiles(error) || !loadScript(error)) {
        Log::write(LogLevel::ERROR, "desktop", "%s", error.c_str());
        return 2;
    }
    if (!setUpRenderer(error)) {
        Log::write(LogLevel::ERROR, "desktop", "cannot start: %s", error.c_str());
        return 1;
    }
    return kStarted;
}

void DesktopProgram::installHost() {
    Director* director = Director::getInstance();
    director->setDebugDraw(options_.debugDraw);
    DesktopHost::Hooks hooks;
    bool headless = options_.headless;
    hooks.openURL = [headless](const std::string& url) {
        if (headless) {
            // A headless run never starts a browser; it says what it would open.
            Log::write(LogLevel::INFO, "desktop", "would open %s", url.c_str());
            return true;
        }
        return Application::openInBrowser(url);
    };
    hooks.rumble = [this](int milliseconds) {
        if (state_->window) {
            state_->window->rumble(milliseconds);
        }
    };
    state_->host = std::make_unique<DesktopHost>(std::move(hooks));
    state_->host->install();
    // Background and foreground reach the game through the pause, which filters the input.
    state_->pause = std::make_unique<PauseOverlay>(&state_->app);
    state_->pause->onWindowBack = [this] { state_->host->onForeground(); };
    state_->pause->onLeaveLastScene = [] { leaveRunWithNothingBeneath(); };
    // A PC's screens: the menu asks before quitting, the map has a back button for the mouse,
    // the run's HUD shows the way to the next stop and a pause button.
    state_->quit = std::make_unique<QuitDialog>();
    MainScene::quitHandler = [this] { state_->quit->open(); };
    BustopSelect::showBackButton = true;
    GameHUD::showSegmentProgress = true;
    GameHUD::pauseHandler = [this] { state_->pause->pause(); };
    director->onQuitRequested = [director] { director->end(); };
    director->beforePresent = [this](Renderer& renderer) {
        for (const std::string& name : state_->pendingShots) {
            state_->screenshots->save(renderer, name);
        }
        state_->pendingShots.clear();
    };
}

bool DesktopProgram::launchGame(std::string& error) {
    // The game's own launch (economy included), then the screen --start names.
    state_->app.setFirstSceneFactory(
        [this, &error] { return makeStartScene(options_.start, options_.startGiven, error); });
    if (!state_->app.applicationDidFinishLaunching()) {
        return false;
    }
    applyDisplayFit();
    if (options_.autopilot) {
        state_->autopilot = std::make_unique<Autopilot>();
        Log::write(LogLevel::INFO, "desktop", "autopilot: the rider plays itself");
    }
    return true;
}

void DesktopProgram::applyDisplayFit() {
    const std::string fit = Config::getInstance().get(kDisplayFitKey, "letterbox");
    View& view = Director::getInstance()->getView();
    if (fit == "exact") {
        view.setPolicy(View::Policy::EXACT_FIT);
        return;
    }
    if (fit != "letterbox") {
        Log::write(LogLevel::WARN, "desktop",
                   "setting %s: \"%s\" is neither letterbox nor exact; using letterbox",
                   kDisplayFitKey, fit.c_str());
    }
    view.setPolicy(View::Policy::SHOW_ALL);
}

long DesktopProgram::runFrames() {
    Director* director = Director::getInstance();
    std::vector<InputEvent> events;
    double lastFrame = Clock::monotonicSeconds();
    long frame = 0;
    for (; !director->isEnded(); ++frame) {
        const double frameStart = Clock::monotonicSeconds();
        gatherInput(frame, events);
        for (const InputEvent& event : events) {
            director->queueInput(event);
        }
        stepFrame(frameStart, lastFrame);
        if (state_->autopilot) {
            state_->autopilot->afterFrame(state_->autopilotInput);
        }
        if (state_->quitRequested || (options_.frames > 0 && frame + 1 >= options_.frames)) {
            break;
        }
        if (!options_.headless) {
            paceFrame(frameStart);
        }
    }
    return frame;
}

void DesktopProgram::gatherInput(long frame, std::vector<InputEvent>& events) {
    events.clear();
    int autopilotSwitch = -1;
    if (state_->window) {
        state_->window->pollEvents(events, Director::getInstance()->getView());
    }
    if (state_->player) {
        ScriptPlayer::Requests requests = state_->player->play(frame, events);
        for (const std::string& file : requests.screenshots) {
            saveScreenshot(file);
        }
        state_->quitRequested = state_->quitRequested || requests.quit;
        autopilotSwitch = requests.autopilot;
    }
    // The autopilot's keys and touches take the player's path: recorded, filtered, queued.
    events.insert(events.end(), state_->autopilotInput.begin(), state_->autopilotInput.end());
    state_->autopilotInput.clear();
    switchAutopilot(autopilotSwitch, events);
    // Recorded as given, so a replay pauses where the session did.
    if (state_->recorder) {
        state_->recorder->record(frame, events);
        state_->recorder->endFrame(frame);
    }
    state_->pause->filter(events);
    state_->quit->filter(events);
}

void DesktopProgram::stepFrame(double frameStart, double& lastFrame) {
    Director* director = Director::getInstance();
    if (options_.headless) {
        director->stepDrivenFrame();
        return;
    }
    // Timers count real seconds; a long stall (a dragged window) counts as one frame.
    float dt = static_cast<float>(std::clamp(frameStart - lastFrame, 0.0, 0.25));
    lastFrame = frameStart;
    director->mainLoopStep(dt > 0 ? dt : static_cast<float>(director->getAnimationInterval()));
}

void DesktopProgram::finish(long frames) {
    if (state_->recorder) {
        state_->recorder->recordQuit(frames);
        state_->recorder->finish();
    }
    if (state_->autopilot || state_->autopilotStops > 0) {
        Log::write(LogLevel::INFO, "desktop", "autopilot: %d bus stops reached",
                   state_->autopilotStops +
                       (state_->autopilot ? state_->autopilot->getStopsReached() : 0));
    }
    // The overlays' nodes go before the scene graph does, and the hooks that reach them.
    MainScene::quitHandler = nullptr;
    GameHUD::pauseHandler = nullptr;
    state_->quit.reset();
    state_->pause.reset();
    Director::getInstance()->reset();
    AudioEngine::getInstance()->end();
}

} // namespace desktop
