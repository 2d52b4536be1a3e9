/*
 * Keeps the pointer to the current run layer and routes grenades to it, so the rider can add and
 * remove them without knowing the concrete layer.
 */
#include "run/RunLayer.h"

RunLayer* RunLayer::current_ = nullptr;

RunLayer::~RunLayer() {
    if (current_ == this)
        current_ = nullptr;
}

RunLayer* RunLayer::getCurrent() {
    return current_;
}

void RunLayer::setCurrent(RunLayer* layer) {
    current_ = layer;
}

void RunLayer::addGrenadeToScene(engine::Node* grenade) {
    if (current_ && grenade)
        current_->addChild(grenade, 100);
}

void RunLayer::removeGrenadeFromScene(engine::Node* grenade) {
    if (current_ && grenade)
        current_->removeChild(grenade, true);
}
