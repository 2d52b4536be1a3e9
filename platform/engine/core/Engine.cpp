/*
 * Creates the services once, in dependency order, wires them to each other and takes them back to
 * a starting state on reset. Much of the wiring runs through the director: sprite frames, fonts
 * and the HTTP client reach it through callbacks that capture its raw pointer, valid because the
 * director is never destroyed or replaced. The HTTP client alone is made on demand and can be made
 * again.
 */
#include "engine/core/Engine.h"

#include "engine/actions/ActionManager.h"
#include "engine/assets/BitmapFont.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Config.h"
#include "engine/events/EventDispatcher.h"
#include "engine/fx/ParticleCache.h"
#include "engine/net/HttpClient.h"
#include "engine/net/OwnerWatch.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/storage/SceneChangeCheckpoints.h"
#include "engine/storage/StoredSettings.h"

#include <cstdlib>
#include <utility>

namespace engine {

Engine& Engine::instance() {
    // Never destroyed: see the header.
    static Engine* engine = new Engine();
    return *engine;
}

void Engine::resetForTests(const Options& options) {
    instance().reset(options);
}

// Runs inside the static initialisation in instance(), so no service made here may call back into
// instance(): re-entering it is undefined.
Engine::Engine()
    : config_(std::make_unique<Config>()), files_(new FileUtils()),
      scheduler_(std::make_unique<Scheduler>()), actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()),
      director_(new Director(*scheduler_, *actions_, *events_)),
      spriteFrames_(std::make_unique<SpriteFrameCache>(
          [director = director_.get()] { return director->getTextureCache(); })),
      particles_(std::make_unique<ParticleCache>()), audio_(new AudioEngine()),
      settings_(std::make_unique<StoredSettings>()) {
    BitmapFont::setTextureSource(
        [director = director_.get()] { return director->getTextureCache(); });
    OwnerWatch::useDispatcher(events_.get());
    SceneChangeCheckpoints::subscribe(director_->sceneChangedHook());
    // atexit takes a plain function pointer, so the lambda captures nothing and finds the engine
    // through instance().
    std::atexit([] { instance().releaseAtExit(); });
}

HttpClient& Engine::http() {
    if (!http_) {
        http_ = new HttpClient(*scheduler_,
                               [director = director_.get()] { return director->getTotalFrames(); });
    }
    return *http_;
}

void Engine::closeHttp() {
    // http_ is null before destroy runs, so a call to http() from there cannot return the dying
    // client.
    HttpClient::destroy(std::exchange(http_, nullptr));
}

void Engine::reset(const Options& options) {
    // An answer still in flight must not reach what comes next.
    closeHttp();
    // Effects left playing would outlive the clock a test restarts.
    audio_->end();
    director_->reset();
    director_->setAnimationInterval(1.0 / 60.0);
    if (options.drivenClock) {
        Clock::useDrivenTime();
    } else {
        Clock::useRealTime();
    }
    if (!options.writablePath.empty()) {
        files_->setWritablePath(options.writablePath);
    }
    // A list that is set but empty is still passed on; only an unset one is skipped.
    if (options.searchPaths) {
        files_->setSearchPaths(*options.searchPaths);
    }
    if (options.searchResolutionsOrder) {
        files_->setSearchResolutionsOrder(*options.searchResolutionsOrder);
    }
    // Comes after setWritablePath, so the settings are next opened in the new folder.
    settings_->reopenForTests();
}

void Engine::releaseAtExit() {
    settings_->shutdown();
    audio_->end();
}

} // namespace engine
