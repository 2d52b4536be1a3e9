// The engine context: the one owner of the engine's services (configuration, file search, the
// scheduler, the action manager, the event dispatcher, the director, sprite frames, particle
// files, audio, stored settings, HTTP) with one lifetime and one reset.
//
// Lifetime: made on the first call of any service accessor (Director::getInstance(),
// FileUtils::getInstance(), ...) and never destroyed, so nodes released during static destruction
// still reach their services; at exit only what holds the machine's resources is let go (the
// settings file closed, the audio device closed, the HTTP worker joined). reset() returns every
// service to its starting state for a test or a restart.
//
// The context sits above every other engine module: it wires them together (the director fires
// its scene-change hook and storage checkpoints on it; sprite frames and fonts upload into the
// director's texture cache; HTTP answers come back through the scheduler), so no module below
// reaches up for the director. The accessors the game calls are defined in EngineAccessors.cpp.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ActionManager;
class AudioEngine;
class Config;
class Director;
class EventDispatcher;
class FileUtils;
class HttpClient;
class ParticleCache;
class Scheduler;
class SpriteFrameCache;
class StoredSettings;

class Engine {
public:
    // How reset() leaves the clock and the file search.
    struct Options {
        // Time advances only with stepped frames, 1/60 s each, from a fixed start (headless
        // runs and tests); false for the real clock.
        bool drivenClock = false;
        // Where progress is written; empty keeps the current one.
        std::string writablePath;
        // Search roots and the subfolders searched in each; unset keeps the current ones.
        std::optional<std::vector<std::string>> searchPaths;
        std::optional<std::vector<std::string>> searchResolutionsOrder;
    };

    static Engine& instance();
    // A test's start (and end) in one call: instance().reset(options).
    static void resetForTests(const Options& options);

    // Ends every scene and drops what the services hold: scenes, timers, actions, listeners,
    // sprite frames and textures; stops the audio; abandons HTTP requests (the client is made
    // again on next use); closes the settings file (reopened on next use, in the writable
    // directory as it is then). The animation interval goes back to 1/60 s. Configuration
    // values, the renderer and the hooks' subscribers stay.
    void reset(const Options& options);
    void reset() { reset(Options()); }

    Config& config() { return *config_; }
    FileUtils& files() { return *files_; }
    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actions() { return *actions_; }
    EventDispatcher& events() { return *events_; }
    Director& director() { return *director_; }
    SpriteFrameCache& spriteFrames() { return *spriteFrames_; }
    ParticleCache& particles() { return *particles_; }
    AudioEngine& audio() { return *audio_; }
    StoredSettings& settings() { return *settings_; }
    // Made on first use (it starts a worker thread).
    HttpClient& http();
    // Stops and deletes the HTTP client, if any.
    void closeHttp();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

private:
    Engine();
    ~Engine() = delete; // never destroyed (see above)
    // Lets go of the machine's resources at exit.
    void releaseAtExit();

    // In the order they are made: each may use those above it.
    std::unique_ptr<Config> config_;
    std::unique_ptr<FileUtils> files_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    std::unique_ptr<Director> director_;
    std::unique_ptr<SpriteFrameCache> spriteFrames_;
    std::unique_ptr<ParticleCache> particles_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<StoredSettings> settings_;
    HttpClient* http_ = nullptr; // deleted through HttpClient::destroy
};

} // namespace engine
