/*
 * Asks the director for the visible size on each call and keeps the push plug-in in one static
 * pointer.
 */
#include "app/Util.h"

#include "engine/scene/Director.h"

plugin::ProtocolPush* Util::pushPlugin_ = nullptr;

engine::Size Util::screenSize() {
    return engine::Director::getInstance()->getVisibleSize();
}

void Util::setPushPlugin(plugin::ProtocolPush* plugin) {
    pushPlugin_ = plugin;
}

plugin::ProtocolPush* Util::getPushPlugin() {
    return pushPlugin_;
}
