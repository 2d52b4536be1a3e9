/*
 * Creates an autoreleased scene whose init takes its content size from the director; a failing
 * init deletes it and yields null.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new Scene();
    if (scene->init()) {
        return autoreleased(scene);
    }
    delete scene;
    return nullptr;
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

} // namespace engine
