// An interval action that writes down every call made on it ("name start", "name update 0.50",
// "name stop"), subclassing ActionInterval the way the game's own effects do.
#pragma once

#include "engine/actions/ActionInterval.h"

#include <cstdio>
#include <string>
#include <vector>

class RecordingAction : public engine::ActionInterval {
public:
    static RecordingAction* create(float duration, std::vector<std::string>* log,
                                   const std::string& name) {
        auto* action = new RecordingAction(log, name);
        action->initWithDuration(duration);
        return engine::autoreleased(action);
    }

    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        log_->push_back(name_ + " start");
    }
    void update(float time) override {
        char text[32];
        std::snprintf(text, sizeof text, " update %.2f", static_cast<double>(time));
        log_->push_back(name_ + text);
    }
    void stop() override {
        log_->push_back(name_ + " stop");
        ActionInterval::stop();
    }

private:
    RecordingAction(std::vector<std::string>* log, const std::string& name)
        : log_(log), name_(name) {}

    std::vector<std::string>* log_;
    std::string name_;
};
