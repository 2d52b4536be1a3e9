// Shared helpers of the game: the screen size in design points and the holder of the push
// plug-in handle that the launch loads and other screens reach.
#pragma once

#include "engine/base/Size.h"

namespace plugin {
class ProtocolPush;
}

class Util {
public:
    Util() = delete;

    // The director's visible size in design points (1920 x 1080).
    static engine::Size screenSize();

    // Not owned; set once at launch, null before.
    static void setPushPlugin(plugin::ProtocolPush* plugin);
    static plugin::ProtocolPush* getPushPlugin();

private:
    static plugin::ProtocolPush* pushPlugin_;
};
