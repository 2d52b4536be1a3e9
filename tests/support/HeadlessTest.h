// The fixture every test of real screens uses: the director headless on the null renderer, the
// clock driven (1/60 s per frame from a fixed start), a fresh temporary data directory (the
// engine set up by one call, Engine::resetForTests, then the goods kit and the game's economy),
// the log captured, a recording host installed, and helpers that step frames and feed input
// through the same queue real events use.
#pragma once

#include "engine/base/Log.h"
#include "engine/base/Vec2.h"
#include "engine/events/KeyCode.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
class Director;
}

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames of 1/60 s each.
    void stepFrames(int frames = 1);
    // As many frames as make up the seconds (rounded up).
    void stepSeconds(double seconds);

    // Queued for the next frame; the location is in design points, y up.
    void touchDown(const engine::Vec2& location, int id = 0);
    void touchMove(const engine::Vec2& location, int id = 0);
    void touchUp(const engine::Vec2& location, int id = 0);
    // Down, one frame, up, one frame.
    void tap(const engine::Vec2& location);
    enum class Direction { LEFT, RIGHT, UP, DOWN };
    // A quick straight drag from the middle of the screen: down, moves over several frames, up.
    void swipe(Direction direction, float distance = 300, int frames = 6);
    // Key down, one frame, key up, one frame.
    void pressKey(engine::KeyCode key);

    const std::vector<std::string>& logLines() const { return logLines_; }
    // Lines containing the text.
    int countLogged(const std::string& text) const;
    bool logged(const std::string& text) const { return countLogged(text) > 0; }
    void clearLog() { logLines_.clear(); }

    const std::string& dataDir() const { return dataDir_; }
    // Stands in for the host activity: what the game asked of it, in order.
    RecordingHost& host() { return host_; }
    engine::Director* director() const;

private:
    RecordingHost host_;
    std::vector<std::string> logLines_;
    std::string dataDir_;
    engine::LogLevel savedLevel_ = engine::LogLevel::INFO;
};
