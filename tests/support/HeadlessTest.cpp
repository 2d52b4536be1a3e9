/*
 * Sets up and takes down the engine around each test, and turns touches, drags and key presses
 * into queued input events. SetUp() captures the log first, then makes the data directory, resets
 * the engine onto it and opens the stores. TearDown() resets the engine again, detaches the
 * fixture from the global log and host, and deletes the directory last. Touch calls only queue an
 * event, leaving the test to step a frame, while tap(), swipe() and pressKey() step their own.
 */
#include "support/HeadlessTest.h"

#include "economy/StorePlugin.h"
#include "engine/base/Config.h"
#include "engine/core/Engine.h"
#include "engine/events/InputEvent.h"
#include "engine/scene/Director.h"
#include "goods/Store.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace engine;

void HeadlessTest::SetUp() {
    savedLevel_ = Log::getLevel();
    Log::setLevel(LogLevel::DEBUG);
    Log::setEchoToStderr(std::getenv("VV_TEST_LOG") != nullptr);
    // The sink holds a pointer to this fixture, so TearDown() has to remove it before the fixture
    // is destroyed.
    Log::setSink([this](LogLevel, const std::string& tag, const std::string& text) {
        logLines_.push_back(tag + ": " + text);
    });

    std::string pattern = (std::filesystem::temp_directory_path() / "vv-test-XXXXXX").string();
    // mkdtemp() replaces the six X's in place, hence the writable string, and creates the
    // directory. On failure the assertion leaves SetUp() at once, before the engine is reset.
    char* made = mkdtemp(pattern.data());
    ASSERT_NE(made, nullptr) << "cannot make a temporary data directory";
    dataDir_ = made;
    Engine::Options engine;
    engine.drivenClock = true;
    engine.writablePath = dataDir_;
    // The game's assets as the build wrote them, searched as the game's launch sets it up.
    engine.searchPaths = {{std::string(VV_BINARY_DIR) + "/Resources"}};
    engine.searchResolutionsOrder = {{"scene3", "scene4", "sounds"}};
    Engine::resetForTests(engine);
    // The goods kit's store opens lazily too: point it at this test's folder.
    goods::Store::getInstance()->reopenForTests();
    // The economy kit starts with the catalogue before any screen asks for a balance, as the
    // launch does; its secret is a setting, here one for tests only.
    engine::Config::getInstance().set(kEconomySecretKey, "headless-tests:c8Jq2#Lw5!Vz9$Rn4^Tb7&Mx");
    initializeStorePlugin();

    host::StaticMethods::setHost(&host_);
}

void HeadlessTest::TearDown() {
    // The real clock again; nothing of this test (scenes, answers in flight, sounds) goes on.
    Engine::resetForTests({});
    // The host is a member of this fixture, so the global pointer to it must not outlive the test.
    host::StaticMethods::setHost(nullptr);
    // Removed only after the engine's reset, so lines logged during that reset still have a sink
    // to go to.
    Log::setSink(nullptr);
    Log::setEchoToStderr(true);
    Log::setLevel(savedLevel_);
    goods::Store::getInstance()->reopenForTests();
    std::error_code ignored;
    // With the error code passed in, a directory that cannot be removed does not throw out of
    // TearDown().
    std::filesystem::remove_all(dataDir_, ignored);
}

Director* HeadlessTest::director() const {
    return Director::getInstance();
}

void HeadlessTest::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Director::getInstance()->stepDrivenFrame();
    }
}

void HeadlessTest::stepSeconds(double seconds) {
    // The small subtraction keeps a rounding error just above a whole number from costing an extra
    // frame. For example, 0.11 s is 6.6 frames and gives 7, while a product of 6.0000000001 stays
    // 6.
    stepFrames(static_cast<int>(std::ceil(seconds * 60.0 - 1e-6)));
}

namespace {
void queueTouch(InputEvent::Type type, const Vec2& location, int id) {
    InputEvent event;
    event.type = type;
    event.location = location;
    event.touchId = id;
    Director::getInstance()->queueInput(event);
}
} // namespace

void HeadlessTest::touchDown(const Vec2& location, int id) {
    queueTouch(InputEvent::Type::TOUCH_DOWN, location, id);
}

void HeadlessTest::touchMove(const Vec2& location, int id) {
    queueTouch(InputEvent::Type::TOUCH_MOVE, location, id);
}

void HeadlessTest::touchUp(const Vec2& location, int id) {
    queueTouch(InputEvent::Type::TOUCH_UP, location, id);
}

void HeadlessTest::tap(const Vec2& location) {
    touchDown(location);
    stepFrames(1);
    touchUp(location);
    stepFrames(1);
}

// With the defaults and LEFT, the finger goes down at x 960, moves to 910, 860 and so on to 660,
// one frame each, and lifts at 660: eight frames in all. With zero frames the loop is skipped, so
// nothing is divided by zero.
void HeadlessTest::swipe(Direction direction, float distance, int frames) {
    Vec2 start(960, 540);
    Vec2 step = direction == Direction::LEFT    ? Vec2(-1, 0)
                : direction == Direction::RIGHT ? Vec2(1, 0)
                : direction == Direction::UP    ? Vec2(0, 1)
                                                : Vec2(0, -1);
    touchDown(start);
    stepFrames(1);
    for (int i = 1; i <= frames; ++i) {
        touchMove(start + step * (distance * static_cast<float>(i) / static_cast<float>(frames)));
        stepFrames(1);
    }
    touchUp(start + step * distance);
    stepFrames(1);
}

void HeadlessTest::pressKey(KeyCode key) {
    InputEvent event;
    event.type = InputEvent::Type::KEY_DOWN;
    event.key = key;
    Director::getInstance()->queueInput(event);
    stepFrames(1);
    event.type = InputEvent::Type::KEY_UP;
    Director::getInstance()->queueInput(event);
    stepFrames(1);
}

int HeadlessTest::countLogged(const std::string& text) const {
    int count = 0;
    for (const std::string& line : logLines_) {
        // Counts lines, not occurrences. The tag is part of each line and can match too, and an
        // empty text matches every line.
        if (line.find(text) != std::string::npos) {
            ++count;
        }
    }
    return count;
}
