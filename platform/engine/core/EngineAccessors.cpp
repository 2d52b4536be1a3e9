// The process-wide accessors the game calls, each declared with its class and answered by the
// engine context. They live here, above every module, so that no module below reaches up. The
// context and its services are never destroyed or replaced (the HTTP client aside), so each
// accessor keeps its answer: nodes call Director::getInstance() many times a frame.
#include "engine/actions/ActionManager.h"
#include "engine/app/Application.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Config.h"
#include "engine/core/Engine.h"
#include "engine/fx/ParticleCache.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/storage/StoredSettings.h"

namespace engine {

Director* Director::getInstance() {
    static Director* const instance = &Engine::instance().director();
    return instance;
}

ActionManager* Director::getActionManager() {
    return &Engine::instance().actions();
}

FileUtils* FileUtils::getInstance() {
    static FileUtils* const instance = &Engine::instance().files();
    return instance;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* const instance = &Engine::instance().spriteFrames();
    return instance;
}

ParticleCache* ParticleCache::getInstance() {
    static ParticleCache* const instance = &Engine::instance().particles();
    return instance;
}

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine* const instance = &Engine::instance().audio();
    return instance;
}

StoredSettings* StoredSettings::getInstance() {
    static StoredSettings* const instance = &Engine::instance().settings();
    return instance;
}

Config& Config::getInstance() {
    static Config* const instance = &Engine::instance().config();
    return *instance;
}

HttpClient* HttpClient::getInstance() {
    return &Engine::instance().http();
}

void HttpClient::destroyInstance() {
    Engine::instance().closeHttp();
}

void Application::connectToDirector() {
    Director* director = Director::getInstance();
    director->onEnterBackground = [this] { applicationDidEnterBackground(); };
    director->onEnterForeground = [this] { applicationWillEnterForeground(); };
}

} // namespace engine
