// Layout files ship with the game but are outside input all the same: any bytes must give a tree
// and a timeline or one error, never a crash. A text that loads is also played, with the frame
// range, speed and loop taken from its own bytes, so the timeline meets every shape of track.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::Log::setLevel(engine::LogLevel::NONE);
        // Up before any node: its first start drains the autorelease pool.
        engine::Director::getInstance();
        return true;
    }();
    (void)ready;

    std::string text(reinterpret_cast<const char*>(data), size);
    {
        engine::RefPtr<engine::Node> root = engine::LayoutLoader::createNodeFromText(text, "f.csb");
        engine::RefPtr<engine::ActionTimeline> timeline =
            engine::LayoutLoader::createTimelineFromText(text, "f.csb");
        if (root && timeline) {
            uint32_t seed = 2166136261u;
            for (size_t i = 0; i < size; ++i) {
                seed = (seed ^ data[i]) * 16777619u;
            }
            const int duration = timeline->getDuration();
            const int span = duration + 3; // a little past both ends
            const int start = static_cast<int>(seed % span) - 1;
            const int end = static_cast<int>((seed >> 8) % span) - 1;
            const int current = static_cast<int>((seed >> 16) % span) - 1;
            timeline->setTimeSpeed(static_cast<float>((seed >> 24) % 8) * 0.75f);
            timeline->setLastFrameCallFunc([&timeline] { timeline->gotoFrameAndPlay(0, false); });

            timeline->startWithTarget(root.get());
            timeline->gotoFrameAndPlay(start, end, current, (seed & 1) != 0);
            for (int i = 0; i < 40; ++i) {
                timeline->step(i % 7 == 0 ? 0.5f : 1.0f / 60.0f);
            }
            timeline->gotoFrameAndPause(current);
            timeline->resume();
            timeline->step(1.0f);
            timeline->stop();
        }
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
