// A node and a local action manager stepped frame by frame, the autorelease pool drained after
// each frame as the director does; at the end every object the test made must be gone.
#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Engine.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class ActionsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine's services exist before objects are counted (nodes reach them).
        engine::Engine::instance();
        engine::AutoreleasePool::current().drain();
        liveAtStart_ = engine::Ref::liveCount();
        node_ = engine::Node::create();
        engine::AutoreleasePool::current().drain();
    }

    void TearDown() override {
        manager_.removeAllActions();
        node_.reset();
        engine::AutoreleasePool::current().drain();
        EXPECT_EQ(engine::Ref::liveCount(), liveAtStart_) << "objects leaked";
    }

    // Starts the action on the target (node_ by default), unpaused.
    template <typename T> T* run(T* action, engine::Node* target = nullptr) {
        manager_.addAction(action, target ? target : node_.get(), false);
        return action;
    }

    // Steps frames of dt seconds, each ending with the pool drained.
    void step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            manager_.update(dt);
            engine::AutoreleasePool::current().drain();
        }
    }

    size_t running(engine::Node* target = nullptr) const {
        return manager_.getNumberOfRunningActionsInTarget(target ? target : node_.get());
    }

    // What recording actions write; it outlives the manager, which stops them last.
    std::vector<std::string> log_;
    engine::ActionManager manager_;
    engine::RefPtr<engine::Node> node_;
    int64_t liveAtStart_ = 0;
};
